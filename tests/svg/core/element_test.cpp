// The element tree: types and the class table, provisional IDs and the ID table, tree
// integrity and queries, listeners, assignment and cloning, conditional processing,
// view matrices, and reading and writing of the core attributes.

#include "platform/xml/document.h"
#include "svg/document/document.h"
#include "svg/document/element_registry.h"
#include "svg/values/exceptions.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

using testing::MessageOf;

// Turns a null-terminated UTF-16 literal into a QString, so the case tables below can hold plain
// char16_t pointers and still be compared with the QString results of the API.
QString Q(const char16_t* Text)
{
    return QString::fromUtf16(Text);
}

// A document whose language tests use PreferredLanguage rather than the user's locale.
std::unique_ptr<TSVGDocument> NewDocument(const QString& Languages = QStringLiteral("en-US,fr"))
{
    auto doc = std::make_unique<TSVGDocument>();
    // Removing soUseLocaleForLanguage before setting the preferred languages makes the language
    // checks use only "en-US,fr". Cases that expect "fr" or "en" to match and "de" to fail then
    // give the same result on any machine.
    doc->SetOptions(doc->Options().Exclude(soUseLocaleForLanguage));
    doc->SetPreferredLanguage(Languages);
    return doc;
}

TSVGGroup* AddGroup(TSVGElement& Parent, const QString& ID = {})
{
    // The child is created with the owner that the parent hands out for its children. Add takes
    // over the unique_ptr and returns the raw pointer, which the tests use while the parent holds
    // the child.
    TSVGGroup* group = Parent.Add(std::make_unique<TSVGGroup>(Parent.ChildOwner()));
    // With an empty ID the group keeps the provisional "ID#n" it received on construction. The ID
    // tests depend on this.
    if (!ID.isEmpty())
        group->SetID(ID);
    return group;
}

// --- Types and the class table ---

TEST(SVGElementTypes, TagNamesAreCaseSensitive)
{
    // Matching is exact. "Rect", "textpath" and "A" differ from known tags only in case, and they
    // map to etNone, as do the empty name and the prefixed "svg:svg".
    const struct {
        const char16_t* Name;
        TSVGElementType Type;
    } cases[] = {
        {u"svg", etDoc},          {u"g", etGroup},       {u"rect", etRectangle}, {u"textPath", etTextPath},
        {u"stop", etGradientStop}, {u"pattern", etPattern}, {u"Rect", etNone},      {u"textpath", etNone},
        {u"a", etAnchor},         {u"A", etNone},
        {u"", etNone},            {u"svg:svg", etNone},
    };
    // The streamed name shows which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(SVGNameToElementType(Q(c.Name)), c.Type) << Q(c.Name).toStdString();
}

TEST(SVGElementTypes, TypeNames)
{
    TSVGDocument doc;
    // A known type reports its tag name. The etNone base falls back to its class name.
    EXPECT_EQ(doc.SVGTypeName(), "svg");
    EXPECT_EQ(TSVGGroup().SVGTypeName(), "g");
    EXPECT_EQ(TSVGElement().SVGTypeName(), "TSVGElement"); // etNone: the class name
}

TEST(SVGElementClasses, RegisteredClassesAreFoundAndCreated)
{
    // The lookup by class name returns the same entry object as the type-indexed slot. The
    // lower-case name is not found, so class names are case-sensitive too.
    const TSVGElementClass& group = GetSVGElementClass(u"TSVGGroup");
    EXPECT_EQ(group.Info, &TSVGGroup::StaticClass());
    EXPECT_EQ(&group, &SVGElementClasses()[etGroup]);
    EXPECT_EQ(SVGElementClasses()[etDoc].Info, &TSVGDocument::StaticClass());
    EXPECT_EQ(FindSVGElementClass(u"tsvggroup"), nullptr);
    // desc has no element class. Its text is read into the parent's Description list, as the XML
    // tests show.
    EXPECT_EQ(CreateSVGElement(etDesc, nullptr), nullptr); // read into its parent: no class
    // GetSVGElementClass throws EClassNotFound for an unknown name, while FindSVGElementClass
    // returns nullptr.
    EXPECT_EQ(MessageOf<EClassNotFound>([] { GetSVGElementClass(u"TSVGNoSuchClass"); }),
              "Class TSVGNoSuchClass not found");

    TSVGDocument doc;
    // Empty slots of the class table test false and are skipped. Each filled slot must create an
    // element of exactly its own class, owned by the document passed, and Clone must keep that
    // class.
    for (const TSVGElementClass& entry : SVGElementClasses()) {
        if (!entry)
            continue;
        const std::unique_ptr<TSVGElement> element = entry.Create(&doc);
        EXPECT_EQ(&element->ClassInfo(), entry.Info);
        EXPECT_EQ(element->Owner(), &doc);
        EXPECT_EQ(&element->Clone(&doc)->ClassInfo(), entry.Info);
    }
}

// --- IDs ---

TEST(SVGElementID, ProvisionalIDsCountUpAndSkipTakenKeys)
{
    // Each Taken entry is given to a fresh element, which first used up a provisional number of
    // its own. Worked row two: the first element gets ID#0 and is renamed ID#1. The counter is
    // then at 1, ID#1 is taken, so the new elements get ID#2 and ID#3. The released ID#0 is never
    // reused.
    const struct {
        std::vector<const char16_t*> Taken; // IDs given before the new elements
        std::vector<const char16_t*> Expected;
    } cases[] = {
        {{}, {u"ID#0", u"ID#1", u"ID#2"}},
        {{u"ID#1"}, {u"ID#2", u"ID#3"}}, // the element renamed "ID#1" had "ID#0" first
        {{u"ID#1", u"ID#2"}, {u"ID#3", u"ID#4"}},
        {{u"ID#0x"}, {u"ID#1", u"ID#2"}},
    };
    for (const auto& c : cases) {
        TSVGDocument doc;
        // The elements stay alive in the vector because destroying one takes its ID out of the
        // document's table.
        std::vector<std::unique_ptr<TSVGElement>> elements;
        for (const char16_t* id : c.Taken) {
            elements.push_back(std::make_unique<TSVGElement>(&doc));
            elements.back()->SetID(Q(id));
        }
        for (const char16_t* expected : c.Expected) {
            elements.push_back(std::make_unique<TSVGElement>(&doc));
            EXPECT_EQ(elements.back()->ID(), Q(expected));
            // Each provisional ID is also entered in the table, pointing at the element that
            // carries it.
            EXPECT_EQ(doc.AllItems().Get(Q(expected)), elements.back().get());
        }
    }
    // A default-constructed element has no owner, so it gets no provisional ID at all.
    EXPECT_EQ(TSVGElement().ID(), ""); // no owner, no ID
}

TEST(SVGElementID, ProvisionalIDsAreNeverWritten)
{
    TSVGDocument doc;
    // Three kinds of ID: a provisional one, a given ID that has the provisional form, and an
    // ordinary name. Only the ordinary name is written out as id=.
    TSVGGroup* provisional = AddGroup(doc);
    TSVGGroup* read = AddGroup(doc, QStringLiteral("ID#7"));
    TSVGGroup* named = AddGroup(doc, QStringLiteral("logo"));
    EXPECT_FALSE(provisional->ToString().contains(u"id="));
    EXPECT_EQ(read->ID(), "ID#7"); // kept in memory
    EXPECT_FALSE(read->ToString().contains(u"id="));
    EXPECT_TRUE(named->ToString().contains(u"id=\"logo\""));
}

TEST(SVGElementID, TakeoverAndUniqueIDs)
{
    // Both policies run on the same steps. Without enforcement duplicates are allowed, and the
    // table resolves them by document order.
    for (const bool enforce : {false, true}) {
        TSVGDocument doc;
        if (enforce)
            doc.SetOptions(doc.Options().Include(soEnforceUniqueID));
        TSVGGroup* first = AddGroup(doc, QStringLiteral("a"));
        TSVGGroup* second = AddGroup(doc);
        const QString before = second->ID();
        if (enforce) {
            EXPECT_EQ(MessageOf<EListError>([&] { second->SetID(QStringLiteral("a")); }), "Duplicates not allowed");
            // The failed SetID leaves everything as it was: the second group keeps its provisional
            // ID and both table entries stay put.
            EXPECT_EQ(second->ID(), before);
            EXPECT_EQ(doc.AllItems().Get(before), second);
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), first);
        } else {
            // The first carrier in document order holds the entry, whoever came last.
            second->SetID(QStringLiteral("a"));
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), first);
            // The second group's provisional key leaves the table as soon as it takes "a", even
            // though it does not hold the "a" entry.
            EXPECT_FALSE(doc.AllItems().ContainsKey(before));
            // Renaming the holder hands "a" to the other carrier. Giving "a" back makes the first
            // group the holder again, because it comes earlier in the tree.
            first->SetID(QStringLiteral("b"));
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), second);
            first->SetID(QStringLiteral("a"));
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), first);
            // An element outside the tree comes after every element in it.
            auto loose = std::make_unique<TSVGGroup>(&doc);
            loose->SetID(QStringLiteral("a"));
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), first);
            // Once the holder leaves the tree, the entry passes to the next carrier in document
            // order. The out-of-tree loose group is last. When it is destroyed, no carrier is left
            // and the key disappears.
            doc.Items().Remove(first);
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), second);
            doc.Items().Remove(second);
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), loose.get());
            loose.reset();
            EXPECT_FALSE(doc.AllItems().ContainsKey(QStringLiteral("a")));
        }
    }
}

TEST(SVGElementID, DestroyedElementsLeaveTheTable)
{
    TSVGDocument doc;
    TSVGGroup* group = AddGroup(doc, QStringLiteral("outer"));
    AddGroup(*group, QStringLiteral("inner"));
    // The count is taken relative to the table's current size. Deleting the outer group also
    // destroys its child, so exactly two entries leave the table.
    const int count = doc.AllItems().Count();
    doc.Items().Delete(0);
    EXPECT_EQ(doc.AllItems().Count(), count - 2);
    EXPECT_FALSE(doc.AllItems().ContainsKey(QStringLiteral("inner")));
}

// Elements come in two batches; in each, every third is destroyed at once and every
// fifth takes an ID of its own. Between the batches the table is read or not; after them
// every seventh survivor goes. Whenever looked at, each living element is found under
// its ID, which counts on past the numbers of the destroyed, and no ID that left is.
TEST(SVGElementID, TheTableHoldsTheLivingProvisionalIDsOnly)
{
    // The table must end in the same state whether or not it was read between the batches.
    for (const bool readBetween : {false, true}) {
        SCOPED_TRACE(readBetween);
        TSVGDocument doc;
        std::vector<std::pair<std::unique_ptr<TSVGGroup>, QString>> living;
        QStringList left;
        // The test keeps its own counter in step with the document. Every group constructed takes
        // the next number, even one destroyed at once: batch one uses ID#0 to ID#299, batch two
        // uses ID#300 to ID#599.
        int number = 0; // the next provisional number: no key of that form is taken here
        const auto batch = [&] {
            for (int i = 0; i < 300; ++i) {
                // The ID is computed before construction and equals the provisional ID the new
                // group receives.
                QString id = QStringLiteral("ID#%1").arg(number++);
                auto group = std::make_unique<TSVGGroup>(&doc);
                // For i equal to 0, 3, 6 and so on, the unique_ptr goes out of scope at continue,
                // so the group is destroyed immediately. That is 100 of every 300, and it includes
                // i = 15 and i = 30, which are never renamed.
                if (i % 3 == 0) {
                    left += id;
                    continue;
                }
                if (i % 5 == 0) {
                    left += id;
                    // Renamed groups use the counter value after the increment. For example, i = 5
                    // in batch one has ID#5 and is renamed "own6". Names stay distinct because the
                    // counter only grows.
                    id = QStringLiteral("own%1").arg(number);
                    group->SetID(id);
                }
                living.emplace_back(std::move(group), id);
            }
        };
        const auto check = [&] {
            TSVGElement* found = nullptr;
            for (const auto& [group, id] : living)
                EXPECT_TRUE(doc.FindID(id, found) && found == group.get()) << id.toStdString();
            for (const QString& id : left)
                EXPECT_FALSE(doc.FindID(id, found)) << id.toStdString();
            const TSVGElementTable& table = doc.AllItems();
            // The table holds exactly the living groups. Destroyed elements and replaced
            // provisional IDs leave no entries behind.
            EXPECT_EQ(table.Count(), static_cast<int>(living.size()));
            for (const auto& [group, id] : living) {
                EXPECT_EQ(group->ID(), id);
                EXPECT_EQ(table.Get(id), group.get()) << id.toStdString();
            }
            for (const QString& id : left)
                EXPECT_FALSE(table.ContainsKey(id)) << id.toStdString();
        };
        batch();
        if (readBetween)
            check();
        batch();
        // Entries 0, 7, 14 and so on of the survivors are destroyed, and their IDs join the
        // released list. erase_if then drops the emptied pairs before the final check.
        for (std::size_t i = 0; i < living.size(); i += 7) {
            left += living[i].second;
            living[i].first.reset();
        }
        std::erase_if(living, [](const auto& Pair) { return !Pair.first; });
        check();
    }
}

// A given ID of the provisional form holds its number while it is in the table.
TEST(SVGElementID, GivenIDsOfTheProvisionalFormAreSkippedWhileTaken)
{
    // The first group had ID#0 before taking Given. The four new groups would then count from
    // ID#1, skipping a number only while a given ID of that exact form holds it.
    const struct {
        const char16_t* Given; // by the first element, whose own was ID#0
        bool Released;         // given up again before the new elements come
        const char16_t* Expected;
    } cases[] = {
        {u"ID#3", false, u"ID#1 ID#2 ID#4 ID#5"},
        {u"ID#3", true, u"ID#1 ID#2 ID#3 ID#4"},
        {u"ID#2147483647", false, u"ID#1 ID#2 ID#3 ID#4"},
        {u"ID#03", false, u"ID#1 ID#2 ID#3 ID#4"}, // not how a number is written
        {u"ID#+3", false, u"ID#1 ID#2 ID#3 ID#4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Q(c.Given).toStdString());
        TSVGDocument doc;
        // Row one: ID#3 is held, so the new groups get ID#1, ID#2, ID#4 and ID#5. Row two:
        // renaming the first group to "other" frees 3, so the sequence runs straight from ID#1 to
        // ID#4.
        TSVGGroup* first = AddGroup(doc, Q(c.Given));
        if (c.Released)
            first->SetID(QStringLiteral("other"));
        QStringList ids;
        for (int i = 0; i < 4; ++i)
            ids += AddGroup(doc)->ID();
        EXPECT_EQ(ids.join(u' '), Q(c.Expected));
        // Child 0 is the first group. Children 1 to 4 are the new ones, and each must be in the
        // table under the ID it reported.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(doc.AllItems().Get(doc.Child(i)->ID()), doc.Child(i));
        EXPECT_EQ(doc.AllItems().Get(first->ID()), first);
    }
}

// Six groups have ID#0 … ID#5 when a seventh, before or after the sixth in the tree, is
// given "ID#5": that makes them two carriers of one ID, or fails under soEnforceUniqueID.
TEST(SVGElementID, AGivenIDMeetsTheProvisionalIDOfTheSameText)
{
    // Before inserts the seventh group at index 5, ahead of the sixth, or at index 6, after it.
    // Either way its provisional ID is ID#6.
    const struct {
        bool Enforce;
        bool Before;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    const QString key = QStringLiteral("ID#5");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Enforce << c.Before);
        TSVGDocument doc;
        if (c.Enforce)
            doc.SetOptions(doc.Options().Include(soEnforceUniqueID));
        for (int i = 0; i < 6; ++i)
            AddGroup(doc);
        TSVGElement* sixth = doc.Child(5);
        auto seventh = std::make_unique<TSVGGroup>(&doc);
        TSVGGroup* given = seventh.get();
        // Insert takes a raw pointer, so release hands ownership of the seventh group to the
        // document's child list.
        doc.Items().Insert(c.Before ? 5 : 6, seventh.release());
        TSVGElement* found = nullptr;
        if (c.Enforce) {
            EXPECT_EQ(MessageOf<EListError>([&] { given->SetID(key); }), "Duplicates not allowed");
            // The refused SetID leaves the seventh group on ID#6, and ID#5 stays with the sixth.
            EXPECT_EQ(given->ID(), "ID#6");
            EXPECT_TRUE(doc.FindID(key, found) && found == sixth);
            EXPECT_EQ(doc.AllItems().Get(QStringLiteral("ID#6")), given);
            continue;
        }
        given->SetID(key);
        // Of two carriers the one earlier in the tree holds the entry, whichever received the key
        // last.
        TSVGElement* holder = c.Before ? given : sixth;
        TSVGElement* waiting = c.Before ? sixth : given;
        EXPECT_TRUE(doc.FindID(key, found) && found == holder);
        // ID#6 leaves the table even when the seventh group is only waiting for ID#5.
        EXPECT_FALSE(doc.FindID(QStringLiteral("ID#6"), found));
        EXPECT_EQ(doc.AllItems().Get(key), holder);
        // The holder goes: the waiting carrier takes the entry over.
        doc.Items().Remove(holder);
        EXPECT_EQ(doc.AllItems().Get(key), waiting);
        // After the holder is removed, the five groups ID#0 to ID#4 and the one remaining carrier
        // of ID#5 make six entries.
        EXPECT_EQ(doc.AllItems().Count(), 6);
    }
}

// --- Tree ---

TEST(SVGElementTree, ChildTypeErrors)
{
    // A plain TSVGElement has type etNone, which neither <g> nor <svg> accepts as a child.
    TSVGDocument doc;
    TSVGGroup* group = AddGroup(doc);
    auto plain = std::make_unique<TSVGElement>(&doc);
    TSVGElement* raw = plain.get();
    EXPECT_EQ(MessageOf<ESVGException>([&] { group->Items().Add(raw); }),
              "SVG element <g> does not allow children of <TSVGElement> element type");
    // The refused Add leaves the group empty and the element without a parent. The document still
    // has only its one group.
    EXPECT_EQ(group->Count(), 0);
    EXPECT_EQ(raw->Parent(), nullptr);
    EXPECT_EQ(MessageOf<ESVGException>([&] { doc.Add(std::move(plain)); }),
              "SVG element <svg> does not allow children of <TSVGElement> element type");
    EXPECT_EQ(doc.Count(), 1);
}

TEST(SVGElementTree, AnElementHasOneParent)
{
    TSVGDocument doc;
    TSVGGroup* a = AddGroup(doc);
    TSVGGroup* b = AddGroup(doc);
    TSVGGroup* child = AddGroup(*a);
    TSVGGroup* other = AddGroup(*a);

    // Adding an element that already has a parent moves it, so it never sits in two child lists.
    b->Items().Add(child); // moves: leaves a first
    EXPECT_EQ(child->Parent(), b);
    EXPECT_EQ(a->Count(), 1);
    EXPECT_EQ(b->Count(), 1);

    // Re-adding to its own parent does not duplicate the child. AddGroup creates a new child of b,
    // so b briefly has two children, and Insert then moves that child to the front of a, leaving a
    // with 2 and b with 1.
    a->Items().Add(other); // appended again to its own parent: moves to the end, once
    a->Items().Insert(0, AddGroup(*b));
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(b->Count(), 1);
    EXPECT_EQ(other->Parent(), a);
}

TEST(SVGElementTree, CyclesAreRefused)
{
    TSVGDocument doc;
    TSVGGroup* top = AddGroup(doc);
    TSVGGroup* middle = AddGroup(*top);
    TSVGGroup* bottom = AddGroup(*middle);
    // Each row would make an element its own ancestor. Every one must be refused with the message
    // given, and the tree must remain a chain.
    const struct {
        TSVGElement* Parent;
        TSVGElement* Child;
        const char16_t* Message;
    } cases[] = {
        {bottom, bottom, u"An svg element cannot have itself as its parent"},
        {bottom, top, u"An svg element cannot have its descendant as its parent"},
        {bottom, middle, u"An svg element cannot have its descendant as its parent"},
        {middle, top, u"An svg element cannot have its descendant as its parent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf<EInvalidOperation>([&] { c.Parent->Items().Add(c.Child); }), Q(c.Message));
    // The tree is as it was.
    EXPECT_EQ(top->Parent(), &doc);
    EXPECT_EQ(middle->Parent(), top);
    EXPECT_EQ(bottom->Parent(), middle);
    // The chain top, middle, bottom has exactly two parent-child links.
    EXPECT_EQ(top->Count() + middle->Count() + bottom->Count(), 2);
    // SetParent applies the same check as adding through Items().
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { bottom->SetParent(bottom); }),
              "An svg element cannot have itself as its parent");
}

TEST(SVGElementTree, Queries)
{
    TSVGDocument doc;
    TSVGGroup* a = AddGroup(doc);
    TSVGGroup* b = AddGroup(doc);
    TSVGGroup* a1 = AddGroup(*a);
    TSVGGroup* a2 = AddGroup(*a);
    // One table drives paired queries. For each row HasAncestor must agree with HasDescendant and
    // HasFollowing with HasPreceding. An ancestor counts as preceding, a later sibling does not,
    // and a null Other answers false everywhere.
    const struct {
        TSVGElement* Self;
        TSVGElement* Other;
        bool Child, Descendant, Sibling, Preceding;
    } cases[] = {
        {&doc, a, true, true, false, false},
        {&doc, a1, false, true, false, false},
        {a, a1, true, true, false, false},
        {b, a, false, false, true, true},   // an earlier sibling
        {a, b, false, false, true, false},  // a later one
        {a2, a1, false, false, true, true},
        {a1, a, false, false, false, true}, // an ancestor
        {a1, &doc, false, false, false, true},
        {a1, b, false, false, false, false},
        {a, nullptr, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Self->HasChild(c.Other), c.Child);
        EXPECT_EQ(c.Self->HasDescendant(c.Other), c.Descendant);
        EXPECT_EQ(c.Self->HasAncestor(c.Other), c.Descendant);
        EXPECT_EQ(c.Self->HasSibling(c.Other), c.Sibling);
        EXPECT_EQ(c.Self->HasPreceding(c.Other), c.Preceding);
        EXPECT_EQ(c.Self->HasFollowing(c.Other), c.Preceding);
    }
}

// --- Listeners ---

// An element that records what it is told and may act on it.
class TListener : public TSVGElement {
public:
    using TSVGElement::TSVGElement;
    // Each call is recorded before the hook runs and before the base handling, so a hook that
    // removes or destroys listeners acts while the notifier is still iterating.
    void ElementNotification(TSVGElement* Sender, int Flag) override
    {
        Calls.push_back({Sender, Flag});
        if (OnNotified)
            OnNotified();
        TSVGElement::ElementNotification(Sender, Flag);
    }
    std::vector<std::pair<TSVGElement*, int>> Calls;
    std::function<void()> OnNotified;
};

TEST(SVGElementListeners, DestroyingEitherEndUnlinks)
{
    auto notifier = std::make_unique<TSVGElement>();
    auto listener = std::make_unique<TListener>();
    // A repeated registration is ignored, so the notifier holds the listener once.
    notifier->ChangeNotification(listener.get());
    notifier->ChangeNotification(listener.get()); // once only
    EXPECT_EQ(notifier->Listeners().Count(), 1);
    notifier->NotifyListeners(0);
    // Destroying the listener takes it out of the notifier's list, so the next NotifyListeners
    // calls nobody.
    listener.reset();
    EXPECT_EQ(notifier->Listeners().Count(), 0);
    notifier->NotifyListeners(0); // nobody left to tell

    listener = std::make_unique<TListener>();
    notifier->ChangeNotification(listener.get());
    TSVGElement* sender = notifier.get();
    // Destroying the notifier sends flag 1 to each listener and then unlinks. The listener's later
    // destruction therefore does not reach back into freed memory.
    notifier.reset(); // tells the listener with flag 1, then unlinks
    ASSERT_EQ(listener->Calls.size(), 1u);
    EXPECT_EQ(listener->Calls[0], std::make_pair(sender, 1));
    listener.reset(); // no longer refers to the destroyed notifier
}

// During one pass, listener 0 unregisters itself and listener 1 destroys listener 2 before it is
// reached. The pass must skip the destroyed one, still reach listener 3, and call each survivor
// exactly once.
TEST(SVGElementListeners, ListenersRemovedDuringTheLoop)
{
    TSVGElement notifier;
    std::vector<std::unique_ptr<TListener>> listeners;
    for (int i = 0; i < 4; ++i) {
        listeners.push_back(std::make_unique<TListener>());
        notifier.ChangeNotification(listeners.back().get());
    }
    // The first removes itself, the second destroys the third.
    listeners[0]->OnNotified = [&] { notifier.RemoveChangeNotification(listeners[0].get()); };
    listeners[1]->OnNotified = [&] { listeners[2].reset(); };
    notifier.NotifyListeners(0);
    EXPECT_EQ(listeners[0]->Calls.size(), 1u);
    EXPECT_EQ(listeners[1]->Calls.size(), 1u);
    EXPECT_EQ(listeners[3]->Calls.size(), 1u);
    EXPECT_EQ(notifier.Listeners().Count(), 2);

    // Clear also drops the links to the listeners.
    notifier.Clear(); // drops the listeners
    EXPECT_EQ(notifier.Listeners().Count(), 0);
}

// --- Change notification ---

TEST(SVGElementChanges, ElementBracketsAddOneChangeAtTheEnd)
{
    // Every change is reported to the document's OnChange handler with the document as sender.
    TSVGDocument doc;
    TSVGGroup* group = AddGroup(doc);
    int changes = 0;
    doc.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &doc);
        ++changes;
    };
    group->BeginUpdate();
    group->SetTitle(QStringLiteral("t")); // an element's bracket does not hold changes back
    group->SetTitle(QStringLiteral("t")); // unchanged: nothing
    // Inside the group's bracket the first new title is reported at once. The repeated value
    // changes nothing, and EndUpdate adds one more report on top.
    EXPECT_EQ(changes, 1);
    group->EndUpdate();
    EXPECT_EQ(changes, 2);

    // A document bracket holds changes back: a language change and a description line together
    // produce a single report at EndUpdate.
    doc.BeginUpdate();
    group->SetLanguage(QStringLiteral("fr"));
    group->Description().Add(QStringLiteral("line"));
    doc.EndUpdate();
    EXPECT_EQ(changes, 3);
}

// --- Assign and Clone ---

TEST(SVGElementAssign, ReplacesPropertiesAndChildrenWithClones)
{
    auto doc = NewDocument();
    TSVGGroup* source = AddGroup(*doc, QStringLiteral("source"));
    source->SetTitle(QStringLiteral("Title"));
    source->Classes().Add(QStringLiteral("c1"));
    AddGroup(*source, QStringLiteral("child"));
    TSVGGroup* target = AddGroup(*doc);
    AddGroup(*target, QStringLiteral("old"));

    // Assign copies the title and classes and replaces the target's children with clones. The old
    // child is destroyed, which is why "old" leaves the table.
    target->Assign(source);
    EXPECT_EQ(target->Title(), "Title");
    EXPECT_EQ(target->Classes().Text(), "c1\n");
    ASSERT_EQ(target->Count(), 1);
    EXPECT_NE(target->Child(0), source->Child(0));
    EXPECT_EQ(target->Child(0)->ID(), "child");
    // The IDs name the first carriers in document order: the originals, until they go.
    EXPECT_EQ(doc->AllItems().Get(QStringLiteral("child")), source->Child(0));
    EXPECT_EQ(doc->AllItems().Get(QStringLiteral("source")), source);
    EXPECT_FALSE(doc->AllItems().ContainsKey(QStringLiteral("old")));
    doc->Items().Remove(source);
    EXPECT_EQ(doc->AllItems().Get(QStringLiteral("child")), target->Child(0));
    EXPECT_EQ(doc->AllItems().Get(QStringLiteral("source")), target);

    // Assigning from null throws EConvertError rather than clearing the target.
    EXPECT_EQ(MessageOf<EConvertError>([&] { target->Assign(nullptr); }), "Cannot assign a nil to a TSVGGroup");
}

// The source lies inside the target's own subtree. The target still ends up with the source's
// title and a clone of its child, and the table entries move to the copies.
TEST(SVGElementAssign, FromInsideItsOwnSubtree)
{
    TSVGDocument doc;
    TSVGGroup* target = AddGroup(doc);
    TSVGGroup* middle = AddGroup(*target);
    TSVGGroup* source = AddGroup(*middle, QStringLiteral("source"));
    AddGroup(*source, QStringLiteral("leaf"));
    source->SetTitle(QStringLiteral("kept"));

    target->Assign(source);
    EXPECT_EQ(target->Title(), "kept");
    ASSERT_EQ(target->Count(), 1);
    EXPECT_EQ(target->Child(0)->ID(), "leaf");
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("leaf")), target->Child(0));
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("source")), target);

    // And from an ancestor: the ancestor's subtree as it is once the target is cleared.
    TSVGGroup* inner = AddGroup(*target->Child(0));
    // Inner is a grandchild of target. Assigning from that ancestor leaves inner with one child,
    // so the copy does not take in inner's own new descendants.
    inner->Assign(target);
    EXPECT_EQ(inner->Count(), 1);
}

TEST(SVGElementClone, DeepCopyOfItsOwnClass)
{
    // The clone goes into a different document. It must carry the language, features, length unit
    // and nested children over, and register its IDs only in the new owner's table.
    TSVGDocument doc;
    TSVGGroup* group = AddGroup(doc, QStringLiteral("g"));
    group->SetLanguage(QStringLiteral("en"));
    group->RequiredFeatures().Add(QStringLiteral("f"));
    group->SetXLength(TSVGLength(5, false, suMillimeters));
    AddGroup(*AddGroup(*group), QStringLiteral("deep"));

    TSVGDocument other;
    const std::unique_ptr<TSVGElement> clone = group->Clone(&other);
    auto* copy = dynamic_cast<TSVGGroup*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner(), &other);
    EXPECT_EQ(copy->Language(), "en");
    EXPECT_EQ(copy->RequiredFeatures().Text(), "f\n");
    EXPECT_EQ(copy->XLength().aUnit(), suMillimeters);
    EXPECT_EQ(copy->Child(0)->Child(0)->ID(), "deep");
    EXPECT_EQ(other.AllItems().Get(QStringLiteral("deep")), copy->Child(0)->Child(0));
    // The original's IDs stay registered in its own document.
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("deep")), group->Child(0)->Child(0));
}

// --- Conditional processing ---

TEST(SVGElementConditions, IsDisplayed)
{
    // Feature names are appended to the SVG 1.1 feature prefix. A Shape and Gradient combination
    // is displayed, but listing Filter hides the group, as does any unknown extension.
    const QString feature = QStringLiteral("http://www.w3.org/TR/SVG11/feature#");
    const struct {
        const char16_t* Features;
        const char16_t* Extensions;
        const char16_t* SystemLanguages;
        const char16_t* Lang;
        bool Displayed;
    } cases[] = {
        {u"", u"", u"", u"", true},
        {u"Shape", u"", u"", u"", true},
        {u"Shape Gradient", u"", u"", u"", true},
        {u"Shape Filter", u"", u"", u"", false},
        {u"", u"http://example.org/ext", u"", u"", false},
        {u"", u"", u"fr", u"", true},
        {u"", u"", u"de, FR-ca", u"", true}, // fr, followed by a subtag
        {u"", u"", u"de, FRx", u"", false},
        {u"", u"", u"de,EN", u"", true},
        {u"", u"", u"", u"en", true},
        {u"", u"", u"", u"de", false},
        {u"", u"", u"de", u"fr", true}, // lang alone decides when supported
        {u"", u"", u"fr", u"de", true},
    };
    // In the last two rows, lang and systemLanguage disagree and the group is still displayed in
    // both.
    auto doc = NewDocument();
    for (const auto& c : cases) {
        // Every row adds a fresh group to the same document, so earlier rows do not affect later
        // ones.
        TSVGGroup* group = AddGroup(*doc);
        for (const QString& name : Q(c.Features).split(u' ', Qt::SkipEmptyParts))
            group->RequiredFeatures().Add(feature + name);
        if (*c.Extensions)
            group->RequiredExtensions().Add(Q(c.Extensions));
        group->SystemLanguages().SetCommaText(Q(c.SystemLanguages));
        group->SetLanguage(Q(c.Lang));
        EXPECT_EQ(group->IsDisplayed(), c.Displayed)
            << Q(c.Features).toStdString() << "|" << Q(c.SystemLanguages).toStdString() << "|" << Q(c.Lang).toStdString();
    }
    // Without an owner only extensions count.
    TSVGGroup loose;
    // Without an owner, unknown features and languages do not hide the group. A required extension
    // still does.
    loose.RequiredFeatures().Add(QStringLiteral("unknown"));
    loose.SystemLanguages().Add(QStringLiteral("xx"));
    EXPECT_TRUE(loose.IsDisplayed());
    loose.RequiredExtensions().Add(QStringLiteral("x"));
    EXPECT_FALSE(loose.IsDisplayed());
}

// Lang is split on commas or spaces, and entries are compared regardless of case. An entry matches
// when it equals the asked language or is that language followed by a subtag. So asking for "en"
// matches "en-US", but asking for "en-US" does not match "en".
TEST(SVGElementConditions, HasLanguage)
{
    const struct {
        const char16_t* Lang;
        const char16_t* Language;
        bool Expected;
    } cases[] = {
        {u"fr, en-US", u"en", true}, {u"fr en-US", u"EN-us", true}, {u"fr", u"en", false},
        {u"", u"en", false},         {u"en", u"en-US", false},
    };
    for (const auto& c : cases) {
        TSVGElement element;
        element.SetLanguage(Q(c.Lang));
        EXPECT_EQ(element.HasLanguage(Q(c.Language)), c.Expected) << Q(c.Lang).toStdString();
    }
}

// --- Geometry ---

TEST(SVGElementGeometry, FitToRect)
{
    // MakeRectF takes left, top, right and bottom. The source spans 20 by 50 and is mapped onto
    // 100 by 50, giving x' = 5(x − 10) and y' = y − 20. For example, (30, 70) maps to (100, 50).
    const TMatrix m = TSVGElement::FitToRect(MakeRectF(0, 0, 100, 50), MakeRectF(10, 20, 30, 70));
    EXPECT_EQ(PointTimesMatrix({10, 20}, m), (TPointF{0, 0}));
    EXPECT_EQ(PointTimesMatrix({30, 70}, m), (TPointF{100, 50}));
    // A source with zero width (left and right both 10) or zero height (top and bottom both 20)
    // cannot be scaled, so identity is returned.
    EXPECT_EQ(TSVGElement::FitToRect(MakeRectF(0, 0, 100, 50), MakeRectF(10, 20, 10, 70)), IdentityMatrix);
    EXPECT_EQ(TSVGElement::FitToRect(MakeRectF(0, 0, 100, 50), MakeRectF(10, 20, 30, 20)), IdentityMatrix);
    // The element base has empty bounds.
    EXPECT_EQ(TSVGGroup().GetViewMatrix(TRect{0, 0, 10, 10}), IdentityMatrix);
}

TEST(SVGElementGeometry, NearestViewBoxAndPercentages)
{
    // Percentages resolve against the nearest view box. Fraction 0.5 of width 200 gives x = 100,
    // and of height 50 gives 25.
    TSVGDocument doc; // view box 0 0 100 100
    doc.SetViewBox(MakeRectF(0, 0, 200, 50));
    TSVGGroup* group = AddGroup(doc);
    EXPECT_EQ(group->GetNearestViewBox(), &doc);
    group->SetXLength(TSVGLength(0.5f, true, suPercent));
    group->SetHeightLength(TSVGLength(0.5f, true, suPercent));
    EXPECT_FLOAT_EQ(group->X(), 100);
    EXPECT_FLOAT_EQ(group->Height(), 25);

    // With the view box cleared, the document is still the nearest view box and X stays 100. A
    // group without an owner has none.
    doc.SetViewBoxRect({}); // without a view box the svg element's own rectangle counts
    EXPECT_EQ(group->GetNearestViewBox(), &doc);
    EXPECT_FLOAT_EQ(group->X(), 100);
    EXPECT_EQ(TSVGGroup().GetNearestViewBox(), nullptr);
}

// --- XML ---

TEST(SVGElementXML, ReadsTheCoreAttributes)
{
    // Inches convert at 96 user units each, so x='1in' reads as 96. width='50%' keeps its percent
    // unit. The class list splits on commas and spaces and drops blanks.
    TXMLDocument xml = TXMLDocument::LoadFromBytes(
        "<g xmlns='http://www.w3.org/2000/svg' id='a' lang='fr' title='attr' class=' one, two  three '"
        " requiredFeatures='' systemLanguage='en,de' x='1in' width='50%'>"
        "<desc>line 1\nline 2</desc><title>child</title></g>");
    auto doc = NewDocument();
    TSVGGroup* group = AddGroup(*doc);
    group->RequiredExtensions().Add(QStringLiteral("kept")); // a missing attribute keeps the list
    group->LoadFromXML(xml.DocumentElement());
    EXPECT_EQ(group->ID(), "a");
    EXPECT_EQ(group->Language(), "fr");
    // The title child element overrides the title attribute. The two-line desc becomes two
    // Description items.
    EXPECT_EQ(group->Title(), "child");
    EXPECT_EQ(group->Description().Count(), 2);
    EXPECT_EQ(group->Classes().CommaText(), "one,two,three");
    EXPECT_EQ(group->RequiredFeatures().Count(), 1); // one empty item, which nothing supports
    EXPECT_FALSE(group->HasFeatures());
    EXPECT_EQ(group->SystemLanguages().CommaText(), "en,de");
    EXPECT_EQ(group->RequiredExtensions().CommaText(), "kept");
    EXPECT_FLOAT_EQ(group->X(), 96);
    EXPECT_EQ(group->WidthLength().aUnit(), suPercent);
    // esReading is set only while loading and is cleared afterwards.
    EXPECT_FALSE(group->ElementState().Contains(esReading));

    TXMLDocument titled = TXMLDocument::LoadFromBytes("<g title='attr'/>");
    // A second load with only a title attribute uses that title and empties Classes. Unlike
    // RequiredExtensions, Classes is replaced even when its attribute is absent.
    group->LoadFromXML(titled.DocumentElement());
    EXPECT_EQ(group->Title(), "attr");
    EXPECT_EQ(group->Classes().Count(), 0);
}

TEST(SVGElementXML, WritesTheCoreAttributes)
{
    auto doc = NewDocument();
    TSVGGroup* group = AddGroup(*doc, QStringLiteral("g1"));
    group->SetLanguage(QStringLiteral("en"));
    group->SetTitle(QStringLiteral("T <&>"));
    group->Description().SetText(u"a\nb");
    group->Classes().SetCommaText(u"x,y");
    group->SystemLanguages().Add(QStringLiteral("fr"));
    group->SetXLength(TSVGLength(2.5f, false, suMillimeters));
    group->SetWidth(10);
    // Classes are written space-separated. Title and desc become child elements with escaped text,
    // and the x length keeps its millimetre unit.
    const QString text = group->ToString();
    for (const char16_t* expected : {u"id=\"g1\"", u"lang=\"en\"", u"class=\"x y\"", u"systemLanguage=\"fr\"",
                                     u"x=\"2.5mm\"", u"width=\"10\"", u">T &lt;&amp;&gt;</title>",
                                     u">a\nb</desc>"})
        EXPECT_TRUE(text.contains(Q(expected))) << text.toStdString() << " lacks " << Q(expected).toStdString();
    // An empty RequiredFeatures list produces no attribute.
    EXPECT_FALSE(text.contains(u"y=\"")); // zero, compact export
    EXPECT_FALSE(text.contains(u"requiredFeatures"));
}

TEST(SVGElementXML, DisabledElementsAreNotWritten)
{
    TSVGDocument doc;
    TSVGGroup* group = AddGroup(doc, QStringLiteral("outer"));
    AddGroup(*group, QStringLiteral("inner"));
    // Disabling the group makes its child report disabled as well.
    group->SetEnabled(false);
    EXPECT_FALSE(group->Child(0)->IsEnabled());
    QString text = group->ToString();
    // Disabled elements are left out of the output unless the document sets soExportDisabled.
    EXPECT_FALSE(text.contains(u"outer"));
    doc.SetOptions(doc.Options().Include(soExportDisabled));
    text = group->ToString();
    EXPECT_TRUE(text.contains(u"outer"));
    EXPECT_TRUE(text.contains(u"inner"));

    TSVGGroup loose; // without an owner the element's own flag decides
    loose.SetID(QStringLiteral("loose"));
    loose.SetEnabled(false);
    EXPECT_FALSE(loose.ToString().contains(u"loose"));
}

TEST(SVGElementXML, ChildNodesOfAGroup)
{
    // Unknown elements throw, at any depth, unless soSkipUnknownXML is set. MessageOf yields "no
    // exception" when nothing is thrown. Non-element nodes and the listed editor and filter
    // elements load without error.
    const struct {
        const char16_t* Content;
        bool Skip;
        const char16_t* Message; // "" when the load succeeds
    } cases[] = {
        {u"<foo/>", false, u"Unknown SVG element <ntElement> in document: foo"},
        {u"<foo/>", true, u""},
        {u"<namedview/><perspective/><filter/>", false, u""},
        {u"text<!-- comment --><![CDATA[data]]>", false, u""},
        {u"<desc>d</desc><title>t</title>", false, u""},
        {u"<g><Foo/></g>", false, u"Unknown SVG element <ntElement> in document: Foo"},
    };
    for (const auto& c : cases) {
        TSVGDocument doc;
        doc.SetOptions(doc.Options().Set(soSkipUnknownXML, c.Skip));
        const QString text = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'><g>%1</g></svg>").arg(Q(c.Content));
        EXPECT_EQ(MessageOf<ESVGException>([&] { doc.LoadFromText(text); }), *c.Message ? Q(c.Message) : "no exception")
            << Q(c.Content).toStdString();
    }
    // A style element inside a group becomes rules of the document; desc and title
    // children are read.
    TSVGDocument doc;
    // Title, desc and style inside a group add no element children. Title and desc fill the
    // group's own fields, and the style rule goes to the document.
    doc.LoadFromText(QStringLiteral("<svg><g><title>T</title><desc>D</desc><style>rect { fill: red }</style></g></svg>"));
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.Child(0)->Count(), 0);
    EXPECT_EQ(doc.Child(0)->Title(), "T");
    EXPECT_EQ(doc.Child(0)->Description().Text(), "D\n");
    EXPECT_TRUE(doc.Styles().ContainsKey(QStringLiteral("rect")));
}

TEST(SVGElementXML, SizeAttributesOfAGroup)
{
    // Compact export omits zero-valued x, y and height. Full export writes all four. Numbers are
    // rounded to three decimals (1.23456 becomes 1.235), and width keeps its inch unit.
    const struct {
        bool Compact;
        float X;
        const char16_t* Expected;
    } cases[] = {
        {true, 0, u"<g width=\"2in\"/>"},
        {false, 0, u"<g x=\"0\" y=\"0\" width=\"2in\" height=\"0\"/>"},
        {true, 1.23456f, u"<g x=\"1.235\" width=\"2in\"/>"},
    };
    for (const auto& c : cases) {
        TSVGDocument doc;
        doc.SetOptions(doc.Options().Set(soCompactExport, c.Compact));
        TSVGGroup* group = AddGroup(doc);
        group->SetX(c.X);
        group->SetWidthLength(TSVGLength(2, false, suInches));
        EXPECT_TRUE(group->ToString().contains(Q(c.Expected))) << group->ToString().toStdString();
    }
}

// --- View boxes ---

TEST(SVGViewBox, ReadsAndWritesTheViewBoxAndTheAspectRatio)
{
    // The view box is stored as left, top, right, bottom. Row two: width 10.5 from −5 gives a
    // right edge of 5.5, and 1in = 96 from −5 gives a bottom of 91. It is written back as x, y,
    // width, height.
    const struct {
        const char16_t* Attributes;
        bool Specified;
        TRectF ViewBox;
        TSVGAlign Align;
        const char16_t* Written; // the viewBox and preserveAspectRatio written back
    } cases[] = {
        {u"viewBox='0 0 10 20' preserveAspectRatio='xMidYMid slice'", true, {0, 0, 10, 20}, saXMidYMid,
         u"viewBox=\"0 0 10 20\" preserveAspectRatio=\"xMidYMid slice\""},
        {u"viewBox='-5,-5 10.5 1in' preserveAspectRatio='none'", true, {-5, -5, 5.5f, 91}, saNone,
         u"viewBox=\"-5 -5 10.5 96\" preserveAspectRatio=\"none\""},
        // Without the attribute: SVG's initial value, which compact export leaves out.
        {u"viewBox='0 0 1 1'", true, {0, 0, 1, 1}, saXMidYMid, u"viewBox=\"0 0 1 1\" version="},
        {u"x='5' y='1' width='2in' height='10' preserveAspectRatio='xMinYMax'", false, {5, 1, 197, 11}, saXMinYMax, u""},
        {u"viewBox='  ' width='10' height='10'", false, {0, 0, 10, 10}, saXMidYMid, u""},
    };
    for (const auto& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(QStringLiteral("<svg %1/>").arg(Q(c.Attributes)));
        EXPECT_EQ(doc.ViewBoxSpecified(), c.Specified) << Q(c.Attributes).toStdString();
        EXPECT_EQ(doc.ViewBox(), c.ViewBox) << Q(c.Attributes).toStdString();
        EXPECT_EQ(doc.AspectRatio().Align(), c.Align);
        const QString text = doc.ToString();
        // An unspecified view box writes neither viewBox nor preserveAspectRatio.
        if (c.Specified)
            EXPECT_TRUE(text.contains(Q(c.Written))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(u"viewBox") || text.contains(u"preserveAspectRatio")) << text.toStdString();
    }
}

TEST(SVGViewBox, ViewBoxRectAndAssignment)
{
    TSVGDocument doc;
    EXPECT_TRUE(doc.ViewBoxSpecified()); // a new document has the view box 0 0 100 100
    EXPECT_EQ(doc.ViewBoxRect(), "0 0 100 100");
    // "1 2 3 4" is x, y, width, height, giving right 4 and bottom 6. Assign carries the box and
    // the alignment over.
    doc.SetViewBoxRect(QStringLiteral("1 2 3 4"));
    EXPECT_EQ(doc.ViewBox(), (TRectF{1, 2, 4, 6}));
    doc.AspectRatio().SetAlign(saXMaxYMax);

    TSVGDocument copy;
    copy.Assign(&doc);
    EXPECT_EQ(copy.ViewBox(), (TRectF{1, 2, 4, 6}));
    EXPECT_EQ(copy.AspectRatio().Align(), saXMaxYMax);

    // An empty text unspecifies the box. Clear empties the box and restores the initial aspect
    // ratio.
    doc.SetViewBoxRect({});
    EXPECT_FALSE(doc.ViewBoxSpecified());
    doc.Clear();
    EXPECT_EQ(doc.ViewBox(), TRectF{});
    EXPECT_TRUE(doc.AspectRatio().IsInitial());
}

// --- Entity references ---

TEST(SVGElementXML, EntityReferencesBecomeGroups)
{
    // An internal entity reference becomes a TSVGGroup holding the expanded content. The external
    // entity also becomes a group, but an empty one: the document's second child.
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral("<!DOCTYPE svg [<!ENTITY shapes \"<g id='in1'/><g id='in2'><g id='in3'/></g>\">"
                                    "<!ENTITY ext SYSTEM 'file:///etc/hostname'>]>"
                                    "<svg xmlns='http://www.w3.org/2000/svg'><g id='outer'>&shapes;</g>&ext;</svg>"));
    TSVGElement* outer = doc.AllItems().Get(QStringLiteral("outer"));
    ASSERT_EQ(outer->Count(), 1);
    TSVGElement* entity = outer->Child(0);
    EXPECT_EQ(&entity->ClassInfo(), &TSVGGroup::StaticClass());
    ASSERT_EQ(entity->Count(), 2);
    EXPECT_EQ(entity->Child(0)->ID(), "in1");
    EXPECT_EQ(entity->Child(1)->Child(0)->ID(), "in3");
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.Child(1)->Count(), 0); // the external entity is not followed
}

// Loading text or a file frees each node once it is read, so that the XML and the
// elements never both hold a large document; content an entity shares between its
// references stays until the last one is read, and a tree the caller hands in is left
// whole.
TEST(SVGElementXML, ReadingFreesOnlyTheXMLItOwns)
{
    // The entity is referenced twice, and each reference must yield both of its groups, so shared
    // entity content is not freed after the first use.
    const QString text = QStringLiteral("<!DOCTYPE svg [<!ENTITY pair \"<g id='p1'/><g id='p2'/>\">]>"
                                        "<svg xmlns='http://www.w3.org/2000/svg'><g id='a'>&pair;</g>"
                                        "<g id='b'>&pair;<rect id='r'/></g></svg>");
    TSVGDocument doc;
    doc.LoadFromText(text);
    for (const char* id : {"a", "b"}) {
        TSVGElement* group = doc.AllItems().Get(QString::fromLatin1(id));
        ASSERT_NE(group, nullptr);
        ASSERT_GE(group->Count(), 1);
        EXPECT_EQ(group->Child(0)->Count(), 2) << id; // both references read the entity whole
    }
    EXPECT_NE(doc.AllItems().Get(QStringLiteral("r")), nullptr);

    // When the caller passes its own XML tree, loading leaves that tree intact: its root still has
    // its two element children.
    const TXMLDocument xml = TXMLDocument::LoadFromBytes(text.toUtf8());
    TSVGDocument fromTree;
    fromTree.LoadFromXML(xml);
    EXPECT_EQ(fromTree.Count(), 2);
    const TXMLNode root = xml.DocumentElement();
    int elements = 0;
    for (TXMLNode child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        elements += child.NodeType() == ntElement;
    EXPECT_EQ(elements, 2);
}

TEST(SVGElementXML, EntityReferencesHaveABudget)
{
    // e0 holds a group, each further entity refers to the one before.
    const auto nested = [](int Levels) {
        // nested(L) declares e0 to e(L−1), each referring to the one before, and the document
        // references the last one. nested(3), for instance, gives svg → &e2; → &e1; → &e0; → <g/>,
        // three levels deep.
        QString declarations = QStringLiteral("<!ENTITY e0 \"<g/>\">");
        for (int i = 1; i < Levels; ++i)
            declarations += QStringLiteral("<!ENTITY e%1 \"&e%2;\">").arg(i).arg(i - 1);
        return QStringLiteral("<!DOCTYPE svg [%1]><svg>&e%2;</svg>").arg(declarations).arg(Levels - 1);
    };
    // One entity of 1000 nodes referenced once more than the budget allows.
    const QString large = QStringLiteral("<!DOCTYPE svg [<!ENTITY c \"%1\">]><svg>%2</svg>")
                              .arg(QStringLiteral("<!---->").repeated(1000),
                                   QStringLiteral("&c;").repeated(SVGMaxEntityNodes / 1000 + 1));
    // Fifteen entities, each 40 groups deep around the one before: 615 element levels.
    QString deepDeclarations = QStringLiteral("<!ENTITY d0 \"<g/>\">");
    for (int i = 1; i < 15; ++i)
        deepDeclarations += QStringLiteral("<!ENTITY d%1 \"%2&d%3;%4\">")
                                .arg(i)
                                .arg(QStringLiteral("<g>").repeated(40))
                                .arg(i - 1)
                                .arg(QStringLiteral("</g>").repeated(40));
    // Each entity wraps the previous one in 40 groups, so only the element-depth limit is crossed.
    // The entity depth and node budgets are not.
    const QString deep = QStringLiteral("<!DOCTYPE svg [%1]><svg>&d14;</svg>").arg(deepDeclarations);
    const struct {
        QString Text;
        QString Message;
    } cases[] = {
        {nested(SVGMaxEntityDepth + 1), QStringLiteral("Entity references nested deeper than %1 levels").arg(SVGMaxEntityDepth)},
        {large, QStringLiteral("Entity references expand to more than %1 nodes").arg(SVGMaxEntityNodes)},
        {deep, QStringLiteral("Elements nested deeper than %1 levels").arg(SVGMaxElementDepth)},
    };
    for (const auto& c : cases) {
        TSVGDocument doc;
        EXPECT_EQ(MessageOf<ESVGException>([&] { doc.LoadFromText(c.Text); }), c.Message);
        // The next load starts with a fresh budget.
        doc.LoadFromText(nested(SVGMaxEntityDepth));
        const TSVGElement* element = &doc;
        // Each entity reference adds one single-child group. Descending that many levels reaches
        // the wrapper of e0, which holds its <g/>.
        for (int level = 0; level < SVGMaxEntityDepth; ++level) {
            ASSERT_EQ(element->Count(), 1);
            element = element->Child(0);
        }
        EXPECT_EQ(element->Count(), 1); // the group of e0
    }
}

} // namespace
} // namespace velk
