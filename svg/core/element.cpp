/*
 * Implements the element base: tag lookup, provisional IDs, the owned child tree, listener links,
 * change forwarding, conditional tests and XML reading and writing. Children enter through FItems,
 * whose OnNotify hook sends each add, remove or extract to ItemsNotify; ItemsNotify checks,
 * re-parents or deletes the child and then calls Changed, which goes to the owning document rather
 * than to the parent. A provisional ID stays a number until its text is asked for. SetID and
 * LeaveOwnID keep the owner's ID table in step with the ID the element holds. Reading and writing
 * run inside brackets that call the owner's hooks and set and clear esReading and esWriting around
 * the attribute work.
 */
#include "svg/core/element.h"

#include "platform/xml/document.h"
#include "svg/document/document.h"
#include "svg/values/exceptions.h"
#include "svg/values/xml_attributes.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velk {

namespace {
// IDs with this prefix are provisional: given at construction, never written.
constexpr QStringView ProvisionalIDPrefix = u"ID#";
} // namespace

TSVGElementType SVGNameToElementType(QStringView Name)
{
    // Starts at 1 to skip etNone's empty tag, so an empty name gives etNone. The search is linear
    // and exact-case: "rect" gives etRectangle, "Rect" gives etNone.
    for (int i = 1; i < SVGElementTypeCount; ++i) {
        const std::u16string_view tag = SVGElementNames[static_cast<std::size_t>(i)];
        if (Name == QStringView(tag.data(), static_cast<qsizetype>(tag.size())))
            return static_cast<TSVGElementType>(i);
    }
    return etNone;
}

TSVGElementType SVGNameToElementType(QUtf8StringView Name)
{
    // The tags are ASCII, and no byte of a multi-byte character equals an ASCII one.
    const auto sameTag = [Name](std::u16string_view Tag) {
        // A length mismatch rejects at once. Bytes are compared as unsigned values, so a byte
        // above 127 never equals a tag character.
        if (static_cast<std::size_t>(Name.size()) != Tag.size())
            return false;
        for (std::size_t i = 0; i < Tag.size(); ++i)
            if (static_cast<unsigned char>(Name.data()[i]) != Tag[i])
                return false;
        return true;
    };
    for (int i = 1; i < SVGElementTypeCount; ++i)
        if (sameTag(SVGElementNames[static_cast<std::size_t>(i)]))
            return static_cast<TSVGElementType>(i);
    return etNone;
}

QStringList SVGSplitItems(QStringView Text)
{
    // Comma and space both separate, so "en, fr de" gives the three items en, fr and de.
    return SVGSplitStrings(Text, u", ");
}

QString SVGProvisionalID(int Number)
{
    // 7 becomes "ID#7". A negative number would get a minus sign, which SVGProvisionalNumber
    // rejects.
    return QString::number(Number).prepend(ProvisionalIDPrefix);
}

int SVGProvisionalNumber(QStringView Key)
{
    if (!Key.startsWith(ProvisionalIDPrefix))
        return -1;
    const QStringView digits = Key.mid(ProvisionalIDPrefix.size());
    // As QString::number writes it: no sign, no leading zero, within int.
    constexpr qsizetype MaxDigits = std::numeric_limits<int>::digits10 + 1;
    // Rejects "ID#", "ID#01" and over-long digit runs, so only the canonical spelling maps back to
    // a number. "ID#0" still gives 0.
    if (digits.isEmpty() || digits.size() > MaxDigits || (digits.size() > 1 && digits.front() == u'0'))
        return -1;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : -1;
}

const TClassInfo& TSVGElement::StaticClass()
{
    // Built once, on the first call. The StoredWhen predicate follows the ID entry and leaves
    // provisional IDs out of the stream. Enabled defaults to true, matching FEnabled.
    static const TClassInfo info(
        QStringLiteral("TSVGElement"), &TPersistent::StaticClass(), &CreateInstance<TSVGElement>,
        TPublished<TSVGElement>()
            .String(QStringLiteral("ID"), &TSVGElement::ID, &TSVGElement::SetID)
            .StoredWhen([](const TSVGElement& e) { return !e.HasProvisionalID(); })
            .Boolean(QStringLiteral("Enabled"), &TSVGElement::Enabled, &TSVGElement::SetEnabled, true)
            .String(QStringLiteral("Title"), &TSVGElement::Title, &TSVGElement::SetTitle)
            .Object(QStringLiteral("Description"), [](const TSVGElement& e) { return &e.Description(); })
            .Object(QStringLiteral("Classes"), [](const TSVGElement& e) { return &e.Classes(); })
            .String(QStringLiteral("Language"), &TSVGElement::Language, &TSVGElement::SetLanguage)
            .Object(QStringLiteral("RequiredExtensions"), [](const TSVGElement& e) { return &e.RequiredExtensions(); })
            .Object(QStringLiteral("RequiredFeatures"), [](const TSVGElement& e) { return &e.RequiredFeatures(); })
            .Object(QStringLiteral("SystemLanguages"), [](const TSVGElement& e) { return &e.SystemLanguages(); })
            .Take());
    return info;
}

TSVGElement::TSVGElement(TSVGDocument* aOwner)
    : FOwner(aOwner)
{
    // Every add, remove and extract on the children list passes through ItemsNotify, which
    // enforces the single-parent and ownership rules.
    FItems.OnNotify = [this](TSVGElement* const& Item, TCollectionNotification Action) { ItemsNotify(Item, Action); };
    // A free-standing element keeps FProvisionalID at -1, so its ID starts out empty.
    if (FOwner)
        FProvisionalID = FOwner->NewProvisionalID(this);
}

TSVGElement::~TSVGElement()
{
    // Set first, so that Changed calls made on this element during teardown do nothing.
    FElementState.Include(esDestroying);
    // The children are deleted through cnRemoved while this element is still whole, before it
    // leaves its parent.
    FItems.Clear();
    if (FParent) {
        TSVGElement* parent = FParent;
        // Extract hands the element back without deleting it. Removing it instead would delete it
        // a second time from inside its own destructor.
        parent->FItems.Extract(this);
        FParent = nullptr;
    }
    // Listeners hear flag 1 before the links are dropped; after this, neither side holds a pointer
    // to this element.
    NotifyListeners(1);
    ClearListeners();
    // std::exchange empties ListenedTo, and each element this one listened to drops it from its
    // Listeners.
    if (FLinks)
        for (TSVGElement* notifier : std::exchange(FLinks->ListenedTo, {}))
            notifier->FLinks->Listeners.Remove(this);
    if (FOwner)
        LeaveOwnID();
}

TStringList& TSVGElement::Strings(std::unique_ptr<TStringList>& List) const
{
    // Created lazily. The const_cast lets const getters such as Classes() build the list, and
    // OnChange forwards edits through SubObjectChanged to the owner.
    if (!List) {
        List = std::make_unique<TStringList>();
        List->OnChange = [self = const_cast<TSVGElement*>(this)](TObject* Sender) { self->SubObjectChanged(Sender); };
    }
    return *List;
}

const TStrings& TSVGElement::StringsOrEmpty(const std::unique_ptr<TStringList>& List)
{
    static const TStringList empty;
    return List ? *List : empty;
}

void TSVGElement::AssignStrings(std::unique_ptr<TStringList>& List, const std::unique_ptr<TStringList>& Source)
{
    // A missing source list clears an existing list instead of creating one. Copying from an
    // element with no classes empties this class list, but a list never made stays unmade.
    if (Source)
        Strings(List).Assign(Source.get());
    else if (List)
        List->Clear();
}

std::unique_ptr<TSVGElement> TSVGElement::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGElement>(aOwner);
}

std::unique_ptr<TSVGElement> TSVGElement::Clone(TSVGDocument* aOwner) const
{
    // Create is virtual, so the clone has this element's class. The children are cloned
    // recursively with the clone's ChildOwner.
    std::unique_ptr<TSVGElement> clone = Create(aOwner);
    WithinUpdate(*clone, [&] {
        clone->AssignProperties(this);
        TSVGDocument* childOwner = clone->ChildOwner();
        for (const TSVGElement* child : FItems)
            clone->Add(child->Clone(childOwner));
    });
    return clone;
}

void TSVGElement::Assign(const TPersistent* Source)
{
    // A non-element source falls back to TPersistent::Assign.
    const auto* source = dynamic_cast<const TSVGElement*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this)
        return;
    // Clear destroys this element's subtree: a source inside it is taken out first and
    // destroyed once copied.
    std::unique_ptr<TSVGElement> detached;
    // Example: a grandchild assigned to its grandparent is extracted from its parent and held by
    // detached. Clear then cannot destroy it, and it is deleted when Assign returns.
    if (HasDescendant(source)) {
        auto* inside = const_cast<TSVGElement*>(source);
        inside->FParent->FItems.Extract(inside);
        detached.reset(inside);
    }
    WithinUpdate(*this, [&] {
        Clear();
        AssignProperties(source);
        // All clones are made before the first is appended: the source may contain this
        // element, whose children change as they are appended.
        std::vector<std::unique_ptr<TSVGElement>> clones;
        for (const TSVGElement* child : source->FItems)
            clones.push_back(child->Clone(ChildOwner()));
        for (std::unique_ptr<TSVGElement>& clone : clones)
            Add(std::move(clone));
    });
}

TSVGElement* TSVGElement::FindReferenced(const QString& ID) const
{
    TSVGElement* element = nullptr;
    // An empty ID returns nil before the owner's table is consulted.
    if (ID.isEmpty() || !FOwner || !FOwner->FindID(ID, element))
        return nullptr;
    return element;
}

TPersistent* TSVGElement::GetOwner() const
{
    return FOwner;
}

void TSVGElement::AssignProperties(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TSVGElement*>(Source);
    // Nothing is copied from a non-element or from the element itself.
    if (!source || source == this)
        return;
    // For a provisional source, ID() makes its text, such as "ID#4". SetID then gives that text to
    // this element as an ordinary ID.
    SetID(source->ID());
    SetTitle(source->FTitle);
    SetLanguage(source->FLanguage);
    FAttributes = source->FAttributes;
    AssignStrings(FDescription, source->FDescription);
    AssignStrings(FClasses, source->FClasses);
    AssignStrings(FSystemLanguages, source->FSystemLanguages);
    AssignStrings(FRequiredFeatures, source->FRequiredFeatures);
    AssignStrings(FRequiredExtensions, source->FRequiredExtensions);
}

QString TSVGElement::SVGTypeName() const
{
    const TSVGElementType type = SVGType();
    // etNone elements report their class name, such as "TSVGElement"; the others report their tag.
    return type == etNone ? ClassName() : NameText(SVGElementNames[static_cast<std::size_t>(type)]);
}

// --- Tree ---

void TSVGElement::SetParent(TSVGElement* Value)
{
    // Only the self case is caught here; cycles through ancestors are refused by CheckNewChild.
    if (Value == this)
        throw EInvalidOperation(messages::SVGOwnParent);
    FParent = Value;
}

void TSVGElement::CheckNewChild(TSVGElement* Item)
{
    // The list already holds Item when this runs. Each refusal extracts it before throwing, so a
    // refused child never stays listed.
    const auto refuse = [this, Item](const auto& Error) {
        FItems.Extract(Item);
        throw Error;
    };
    if (Item == this)
        refuse(EInvalidOperation(messages::SVGOwnParent));
    // Adding one of this element's ancestors would make a cycle. Adding the root to its
    // grandchild, for example, throws SVGDescendantParent.
    for (const TSVGElement* ancestor = FParent; ancestor; ancestor = ancestor->FParent)
        if (ancestor == Item)
            refuse(EInvalidOperation(messages::SVGDescendantParent));
    // The type test comes last; its message carries both type names.
    if (!ChildSVGTypes().Contains(Item->SVGType()))
        refuse(ESVGException(messages::SVGChildNotAllowed, SVGTypeName(), Item->SVGTypeName()));
}

void TSVGElement::ItemsNotify(TSVGElement* Item, TCollectionNotification Action)
{
    switch (Action) {
    case cnAdded:
        // A refusal throws here, so the re-parenting and Changed below are skipped.
        CheckNewChild(Item);
        // An element has one parent: it leaves the former one (for this element, its
        // earlier place in the list).
        if (TSVGElement* former = Item->FParent)
            former->FItems.Extract(Item);
        Item->SetParent(this);
        break;
    case cnRemoved:
        // Cleared before the delete, so the child's destructor does not try to extract itself from
        // this list.
        Item->FParent = nullptr;
        delete Item; // the children list owns its items
        break;
    case cnExtracted:
        // The link is cleared only when Item has really left this list. An Item re-added here,
        // whose earlier entry was the one extracted, is still listed and keeps this parent.
        if (Item->FParent == this && !FItems.Contains(Item))
            Item->SetParent(nullptr);
        break;
    }
    Changed();
}

bool TSVGElement::HasChild(const TSVGElement* aElement) const
{
    // Direct children only; a grandchild gives false.
    return aElement && aElement->FParent == this;
}

// The walk starts at aElement's parent, so an element is not its own descendant, and a null
// aElement gives false.
bool TSVGElement::HasDescendant(const TSVGElement* aElement) const
{
    // Walking up from aElement finds the same elements as a search of the subtree.
    for (const TSVGElement* ancestor = aElement ? aElement->FParent : nullptr; ancestor; ancestor = ancestor->FParent)
        if (ancestor == this)
            return true;
    return false;
}

bool TSVGElement::HasAncestor(const TSVGElement* aElement) const
{
    return HasDescendant(aElement);
}

bool TSVGElement::HasSibling(const TSVGElement* aElement) const
{
    // A root has no siblings. An element with a parent counts as its own sibling.
    return FParent && aElement && aElement->FParent == FParent;
}

bool TSVGElement::HasPreceding(const TSVGElement* aElement) const
{
    if (!aElement)
        return false;
    // aElement->HasAncestor(this) is true when this element lies below aElement, that is, when
    // aElement is an ancestor.
    if (aElement->HasAncestor(this))
        return true;
    if (!HasSibling(aElement))
        return false;
    // Compares positions under the shared parent: aElement at index 1 precedes this element at
    // index 3. The casts are needed because IndexOf takes non-const pointers.
    return FParent->FItems.IndexOf(const_cast<TSVGElement*>(aElement)) <
           FParent->FItems.IndexOf(const_cast<TSVGElement*>(this));
}

bool TSVGElement::HasFollowing(const TSVGElement* aElement) const
{
    return HasPreceding(aElement);
}

TSVGCustomViewBox* TSVGElement::GetNearestViewBox()
{
    // The base has no view box and asks its parent; a root without a parent gives nil.
    return FParent ? FParent->GetNearestViewBox() : nullptr;
}

// --- Own values ---

const QString& TSVGElement::ProvisionalIDText() const
{
    // Once the text is in FID, FID is non-empty, so ID() returns it directly and the text is built
    // at most once.
    FID = SVGProvisionalID(FProvisionalID);
    return FID;
}

bool TSVGElement::IDEquals(QStringView Value) const
{
    // A provisional ID may have no text yet, so Value is parsed back to a number. Element 12
    // equals "ID#12" but not "ID#012".
    return FProvisionalID < 0 ? FID == Value : SVGProvisionalNumber(Value) == FProvisionalID;
}

void TSVGElement::SetID(const QString& Key)
{
    if (IDEquals(Key))
        return;
    if (FOwner) {
        // The new key is entered before the old one is left. If EnterID throws on a duplicate, the
        // element keeps its old ID and table entry.
        if (!Key.isEmpty())
            FOwner->EnterID(this, Key);
        LeaveOwnID();
    }
    FID = Key;
    // From here on the ID no longer counts as provisional. An empty Key leaves the element with no
    // ID at all.
    FProvisionalID = -1;
}

void TSVGElement::LeaveOwnID()
{
    // The element holds exactly one kind of ID: a provisional number, or a given text where empty
    // means nothing to leave.
    if (FProvisionalID >= 0)
        FOwner->LeaveProvisionalID(this, FProvisionalID);
    else if (!FID.isEmpty())
        FOwner->LeaveID(this, FID);
}

void TSVGElement::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged(Value);
}

void TSVGElement::SetTitle(const QString& Value)
{
    if (Value == FTitle)
        return;
    FTitle = Value;
    Changed();
}

void TSVGElement::SetLanguage(const QString& Value)
{
    if (Value == FLanguage)
        return;
    FLanguage = Value;
    Changed();
}

bool TSVGElement::IsEnabled() const
{
    // Recursive: a disabled ancestor disables the whole subtree, even where FEnabled is true.
    return FEnabled && (!FParent || FParent->IsEnabled());
}

void TSVGElement::Clear()
{
    // The ID and the attributes are kept. Lists that were never made stay unmade.
    WithinUpdate(*this, [this] {
        SetTitle({});
        SetEnabled(true);
        for (auto* list : {&FDescription, &FClasses, &FRequiredExtensions, &FRequiredFeatures, &FSystemLanguages})
            if (*list)
                (*list)->Clear();
        SetLanguage({});
        FItems.Clear();
        // Only this element's own listeners are dropped; its ListenedTo links to other elements
        // stay.
        ClearListeners();
    });
}

void TSVGElement::Reset()
{
    for (TSVGElement* child : FItems)
        child->Reset();
}

// --- Change notification ---

void TSVGElement::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate is ignored, so the count never goes negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

TSVGElement::TListenerLinks& TSVGElement::Links()
{
    if (!FLinks)
        FLinks = std::make_unique<TListenerLinks>();
    return *FLinks;
}

const TSVGElementList& TSVGElement::Listeners() const
{
    static const TSVGElementList empty;
    return FLinks ? FLinks->Listeners : empty;
}

void TSVGElement::ChangeNotification(TSVGElement* aListener)
{
    // A null or already-registered listener adds nothing, so each link is recorded once at both
    // ends.
    if (!aListener || Listeners().Contains(aListener))
        return;
    Links().Listeners.Add(aListener);
    aListener->Links().ListenedTo.push_back(this);
}

void TSVGElement::RemoveChangeNotification(TSVGElement* aListener)
{
    // Returns quietly when aListener was not registered. Otherwise the matching back-link in
    // aListener's ListenedTo is erased too.
    if (!FLinks || FLinks->Listeners.Remove(aListener) < 0)
        return;
    std::vector<TSVGElement*>& notifiers = aListener->FLinks->ListenedTo;
    notifiers.erase(std::find(notifiers.begin(), notifiers.end(), this));
}

void TSVGElement::ListenInsteadOf(TSVGElement*& Listened, TSVGElement* Target)
{
    // Re-targeting the same element keeps the existing link rather than removing and re-adding it.
    if (Target == Listened)
        return;
    if (Listened)
        Listened->RemoveChangeNotification(this);
    Listened = Target;
    if (Target)
        Target->ChangeNotification(this);
}

void TSVGElement::ClearListeners()
{
    if (!FLinks)
        return;
    for (TSVGElement* listener : FLinks->Listeners) {
        // Each listener's back-link is erased before the list is emptied, keeping both ends in
        // step.
        std::vector<TSVGElement*>& notifiers = listener->FLinks->ListenedTo;
        notifiers.erase(std::find(notifiers.begin(), notifiers.end(), this));
    }
    FLinks->Listeners.Clear();
}

void TSVGElement::NotifyListeners(int Flag)
{
    if (!FLinks)
        return;
    // A listener may unregister itself or others (or be destroyed) while it is told:
    // walk a copy and skip those no longer listening.
    const std::vector<TSVGElement*> listeners = FLinks->Listeners.ToVector();
    for (TSVGElement* listener : listeners)
        if (FLinks->Listeners.Contains(listener))
            listener->ElementNotification(this, Flag);
}

void TSVGElement::ElementNotification(TSVGElement* /*Sender*/, int /*Flag*/)
{
    // A listener reacts to any notification, flag 1 included, by reporting itself changed.
    Changed();
}

void TSVGElement::EnabledChanged(bool /*Value*/)
{
    Changed();
}

void TSVGElement::Changed()
{
    // Teardown of a subtree sends nothing to the owner. The FOwner != this test stops an element
    // that is its own owner from calling itself.
    if (FElementState.Contains(esDestroying))
        return;
    if (FOwner && FOwner != this)
        FOwner->Changed();
}

void TSVGElement::SubObjectChanged(TObject* /*Sender*/)
{
    Changed();
}

std::unique_ptr<TSVGLength> TSVGElement::CreateLength(TSVGUnitFactorsEvent OnUnitFactors, TSVGLengthRangeEvent OnRange)
{
    auto length = std::make_unique<TSVGLength>();
    length->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
    length->OnUnitFactors = std::move(OnUnitFactors);
    length->OnRange = std::move(OnRange);
    return length;
}

std::unique_ptr<TSVGLengths> TSVGElement::CreateLengths()
{
    return std::make_unique<TSVGLengths>();
}

// --- Geometry ---

TRectF TSVGElement::GetBoundsRect() const
{
    return {};
}

TRectF TSVGElement::GetBoundsRect(const TMatrix& /*aMatrix*/) const
{
    return {};
}

TSVGUnitFactors TSVGElement::GetUnitFactors() const
{
    return FOwner ? FOwner->GetUnitFactors() : DefaultUnitFactors;
}

TMatrix TSVGElement::FitToRect(const TRectF& aRect) const
{
    // For the base, the bounds are empty, so this returns the identity matrix.
    return FitToRect(aRect, GetBoundsRect(IdentityMatrix));
}

TMatrix TSVGElement::FitToRect(const TRectF& aRect, const TRectF& TargetRect)
{
    // A zero-width or zero-height target would divide by zero, so identity is returned instead.
    if (TargetRect.Width() == 0 || TargetRect.Height() == 0)
        return IdentityMatrix;
    // Composes three steps: move the target's top-left to the origin, scale per axis, move to
    // aRect's top-left. Example: target (10,10)-(30,20) onto (0,0)-(40,10) translates by (-10,-10)
    // and scales by 2 and 1, so (30,20) lands on (40,10).
    const TMatrix toOrigin = CreateTranslationMatrix(-TargetRect.Left, -TargetRect.Top);
    const TMatrix scale = CreateScalingMatrix(aRect.Width() / TargetRect.Width(), aRect.Height() / TargetRect.Height());
    return MatrixMultiply(MatrixMultiply(toOrigin, scale), CreateTranslationMatrix(aRect.Left, aRect.Top));
}

TMatrix TSVGElement::GetViewMatrix(const TRectF& aRect) const
{
    return GetViewMatrix(IdentityMatrix, aRect);
}

TMatrix TSVGElement::GetViewMatrix(const TMatrix& /*OldTransformation*/, const TRectF& aRect) const
{
    // OldTransformation is not used here; the element's own bounds are fitted to aRect.
    return FitToRect(aRect);
}

// --- Conditional processing ---

bool TSVGElement::IsDisplayed() const
{
    // Short-circuits in this order, so the features are checked first.
    return HasFeatures() && HasExtensions() && HasLanguages();
}

bool TSVGElement::HasFeatures() const
{
    // With no owner to ask, every feature counts as supported.
    if (!FOwner)
        return true;
    const TStrings& features = StringsOrEmpty(FRequiredFeatures);
    for (int i = 0; i < features.Count(); ++i)
        if (!FOwner->SupportsFeature(features.Strings(i)))
            return false;
    return true;
}

bool TSVGElement::HasExtensions() const
{
    // Any required extension hides the element.
    return StringsOrEmpty(FRequiredExtensions).Count() == 0;
}

bool TSVGElement::HasLanguage(QStringView aLanguage) const
{
    // lang "en-US, fr" matches aLanguage "en". The test is a case-insensitive prefix, so a lang of
    // "eng" also matches "en".
    const QStringList languages = SVGSplitItems(FLanguage);
    return std::any_of(languages.begin(), languages.end(),
                       [aLanguage](const QString& language) { return language.startsWith(aLanguage, Qt::CaseInsensitive); });
}

bool TSVGElement::HasLanguages() const
{
    if (!FOwner)
        return true;
    // A supported lang shows the element whatever systemLanguage says.
    if (!FLanguage.isEmpty() && FOwner->SupportsLanguage(FLanguage))
        return true;
    const TStrings& languages = StringsOrEmpty(FSystemLanguages);
    // Without systemLanguage, the element shows only when lang is absent; a lang the owner does
    // not support hides it.
    if (languages.Count() == 0)
        return FLanguage.isEmpty();
    // Otherwise a single supported systemLanguage entry is enough.
    for (int i = 0; i < languages.Count(); ++i)
        if (FOwner->SupportsLanguage(languages.Strings(i)))
            return true;
    return false;
}

// --- XML ---

void TSVGElement::ReadNode(TXMLNode Node, const std::function<void()>& Read)
{
    WithinUpdate(*this, [&] {
        DoParsingNode(this, Node);
        try {
            Read();
        } catch (...) {
            ExcludeState(esReading);
            throw;
        }
        DoParsedNode(this);
    });
}

void TSVGElement::WriteNode(TXMLNode Node, const std::function<void()>& Write)
{
    // A refused element writes nothing and gets no DoSavedElement call.
    if (!DoSavingElement(this, Node))
        return;
    try {
        Write();
    } catch (...) {
        ExcludeState(esWriting);
        throw;
    }
    DoSavedElement(this, Node);
}

void TSVGElement::LoadFromXML(TXMLNode Node)
{
    ReadNode(Node, [&] { ReadAttributes(Node); });
}

void TSVGElement::SaveToXML(TXMLNode Node)
{
    WriteNode(Node, [&] { WriteAttributes(Node); });
}

QString TSVGElement::ToString()
{
    // The root gets the element's tag, just as a parent would name the node.
    const TXMLDocument xml = TXMLDocument::CreateDocument(SVGTypeName());
    SaveToXML(xml.DocumentElement());
    return QString::fromUtf8(xml.SaveToBytes());
}

bool TSVGElement::IsCompactExport() const
{
    return FOwner && FOwner->IsCompactExport();
}

void TSVGElement::ApplyStyles()
{
    for (int i = 0; i < FItems.Count(); ++i)
        FItems[i]->ApplyStyles();
}

int TSVGElement::Matches(QStringView /*Selector*/) const
{
    return -1;
}

void TSVGElement::ReadAttributes(TXMLNode Node)
{
    // id is set only when the attribute exists, so a reload without id keeps the current ID,
    // provisional or given.
    if (const std::optional<QString> id = SVGFindAttribute(Node, QStringLiteral("id")))
        SetID(*id);
    SetLanguage(SVGReadAttribute(Node, QStringLiteral("lang")));
    static const QString childNames[] = {QStringLiteral("title"), QStringLiteral("desc")};
    TXMLNode children[std::size(childNames)];
    // children[0] pairs with "title" and children[1] with "desc"; a slot left unfilled stays null.
    Node.FindChildren(childNames, children);
    QString title = children[0].IsNull() ? QString() : children[0].Text();
    // A title child with text wins over the title attribute; an empty child falls back to the
    // attribute.
    if (title.isEmpty())
        title = SVGReadAttribute(Node, QStringLiteral("title"));
    SetTitle(title);
    // The lists come to exist only when there is something to put in them or to clear.
    const QString description = children[1].IsNull() ? QString() : children[1].Text();
    if (FDescription || !description.isEmpty())
        Strings(FDescription).SetText(description);
    const std::optional<QString> classText = SVGFindAttribute(Node, QStringLiteral("class"));
    const QStringList classes = classText ? SVGSplitItems(*classText) : QStringList();
    // An existing list is rewritten even when the attribute is gone, so a reload drops stale
    // classes.
    if (FClasses || !classes.isEmpty()) {
        WithinUpdate(Strings(FClasses), [&] {
            FClasses->Clear();
            for (const QString& name : classes)
                FClasses->Add(name);
        });
    }
    const std::pair<QString, std::unique_ptr<TStringList>*> conditions[] = {
        {QStringLiteral("requiredFeatures"), &FRequiredFeatures},
        {QStringLiteral("requiredExtensions"), &FRequiredExtensions},
        {QStringLiteral("systemLanguage"), &FSystemLanguages},
    };
    // These lists are touched only when their attribute is present, so a reload without them keeps
    // the old values.
    for (const auto& [name, list] : conditions)
        if (Node.HasAttribute(name))
            SVGReadStrings(Node, name, Strings(*list));
}

void TSVGElement::WriteAttributes(TXMLNode Node)
{
    // Skipped for a provisional ID, an empty ID, and any given ID that starts with the prefix,
    // such as one that AssignProperties copied from a provisional source.
    SVGWriteAttribute(Node, QStringLiteral("id"), FID,
                      FProvisionalID >= 0 || FID.isEmpty() || FID.startsWith(ProvisionalIDPrefix));
    SVGWriteAttribute(Node, QStringLiteral("lang"), FLanguage, FLanguage.isEmpty());
    SVGWriteChildText(Node, QStringLiteral("title"), FTitle, FTitle.isEmpty());
    const TStrings& lines = StringsOrEmpty(FDescription);
    QStringList description;
    for (int i = 0; i < lines.Count(); ++i)
        description += lines.Strings(i);
    // The lines are joined with newlines into one desc child; with no lines there is no child.
    SVGWriteChildText(Node, QStringLiteral("desc"), description.join(u'\n'), description.isEmpty());
    const std::pair<QString, const std::unique_ptr<TStringList>*> lists[] = {
        {QStringLiteral("class"), &FClasses},
        {QStringLiteral("requiredFeatures"), &FRequiredFeatures},
        {QStringLiteral("requiredExtensions"), &FRequiredExtensions},
        {QStringLiteral("systemLanguage"), &FSystemLanguages},
    };
    for (const auto& [name, list] : lists) {
        const TStrings& strings = StringsOrEmpty(*list);
        // Written space-separated; an empty or never-made list writes nothing.
        SVGWriteStrings(Node, name, strings, u' ', strings.Count() == 0);
    }
}

// --- Owner-side hooks ---

void TSVGElement::DoParsingNode(TSVGElement* Element, TXMLNode Node)
{
    // The owner's hook runs before the state changes, so the owner sees Element before esReading
    // is set. DoParsedNode and DoSavedElement likewise call the owner before clearing their state.
    if (FOwner)
        FOwner->DoParsingNode(Element, Node);
    Element->IncludeState(esReading);
}

void TSVGElement::DoParsedNode(TSVGElement* Element)
{
    if (FOwner)
        FOwner->DoParsedNode(Element);
    Element->ExcludeState(esReading);
}

bool TSVGElement::DoSavingElement(TSVGElement* Element, TXMLNode Node)
{
    // Without an owner, a disabled element, or one under a disabled ancestor, is not written.
    const bool save = FOwner ? FOwner->DoSavingElement(Element, Node) : Element->IsEnabled();
    if (save)
        Element->IncludeState(esWriting);
    return save;
}

void TSVGElement::DoSavedElement(TSVGElement* Element, TXMLNode Node)
{
    if (FOwner)
        FOwner->DoSavedElement(Element, Node);
    Element->ExcludeState(esWriting);
}

} // namespace velk
