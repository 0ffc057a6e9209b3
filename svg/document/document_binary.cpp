// The document in the binary form-file stream: the stand-alone and the embedded form,
// read into a new document that is taken over only when the whole stream was read.

#include "svg/document/document.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

#include <QFileInfo>
#include <QSaveFile>

namespace velk {

void TSVGDocument::SaveToBinaryStream(QIODevice& Stream)
{
    SaveToBinary(Stream, false);
}

void TSVGDocument::SaveToEmbeddedStream(QIODevice& Stream)
{
    SaveToBinary(Stream, true);
}

void TSVGDocument::SaveToBinary(QIODevice& Stream, bool Embedded)
{
    IncludeState(esWriting);
    try {
        TWriter writer(Stream);
        if (Embedded)
            writer.WriteEmbedded(*this);
        else
            writer.WriteRoot(*this);
    } catch (...) {
        ExcludeState(esWriting);
        throw;
    }
    ExcludeState(esWriting);
}

void TSVGDocument::SaveToBinaryFile(const QString& FileName)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(messages::FCreateError, FileName, file.errorString());
    SaveToBinaryStream(file);
    if (!file.commit())
        throw EFCreateError(messages::FCreateError, FileName, file.errorString());
}

void TSVGDocument::LoadFromBinaryStream(QIODevice& Stream)
{
    LoadFromBinary(Stream, false, QString());
}

void TSVGDocument::LoadFromBinaryStream(QIODevice& Stream, const QString& FileName)
{
    LoadFromBinary(Stream, false, FileName.isEmpty() ? QString() : QFileInfo(FileName).absoluteFilePath());
}

void TSVGDocument::LoadFromEmbeddedStream(QIODevice& Stream)
{
    LoadFromBinary(Stream, true, QString());
}

void TSVGDocument::LoadFromBinaryFile(const QString& FileName)
{
    const std::unique_ptr<QFile> file = OpenFileForReading(FileName);
    LoadFromBinaryStream(*file, FileName);
}

void TSVGDocument::LoadFromBinary(QIODevice& Stream, bool Embedded, const QString& FileName)
{
    const std::unique_ptr<TSVGElement> created = Create(nullptr);
    auto& fresh = static_cast<TSVGDocument&>(*created);
    // The stream's entries overwrite this document's values; what it leaves out stays.
    fresh.AssignValues(*this);
    fresh.TSVGCustomViewBox::AssignProperties(this);
    fresh.SetEnabled(Enabled());
    fresh.FFileName = FileName;
    fresh.FChildItemsRead = false;
    fresh.FIDsDeferred = true;

    TReader reader(Stream);
    fresh.IncludeState(esReading);
    WithinUpdate(fresh, [&] {
        if (Embedded) {
            reader.ReadCollectionBegin();
            reader.ReadListBegin();
        } else {
            reader.ReadSignature();
            // Compared with this document's class: a stream of a base class does not load
            // into a derived one even where the new document's class would match.
            const QString className = reader.ReadStr();
            if (className != ClassName())
                throw EReadError(messages::ClassNameMismatch, className, ClassName());
            reader.SkipPropName(); // the instance name
        }
        reader.ReadProperties(fresh);
        fresh.BinaryReadDone();
        reader.ReadListEnd(); // end of properties
        reader.ReadListEnd(); // end of children, or of the collection
    });
    fresh.ExcludeState(esReading);

    WithinUpdate(*this, [&] {
        IncludeState(esReading);
        try {
            if (fresh.FChildItemsRead)
                Items().Clear();
            AssignValues(fresh);
            TSVGCustomViewBox::AssignProperties(&fresh);
            SetEnabled(fresh.Enabled());
            FFileName = fresh.FFileName;
            if (fresh.FChildItemsRead)
                TakeChildren(fresh);
        } catch (...) {
            ExcludeState(esReading);
            throw;
        }
        ExcludeState(esReading);
    });
}

void TSVGDocument::TakeChildren(TSVGDocument& Source)
{
    // Source is thrown away: its tables are emptied at once instead of element by element.
    Source.FAllItems.Clear();
    Source.FDuplicateIDs.clear();
    Source.FPendingIDs.clear();
    Source.FPendingCount = 0;
    Source.FGradients.Clear();
    Source.FMarkers.Clear();
    Source.FPatterns.Clear();
    Source.FListedEntries.clear();
    // Taken out at once: their parent link still names Source, whose list is empty, so
    // joining this document moves nothing there. Owned here until each has joined.
    std::vector<std::unique_ptr<TSVGElement>> children;
    children.reserve(static_cast<std::size_t>(Source.Count()));
    for (TSVGElement* child : Source.Items().TakeAll())
        children.emplace_back(child);
    for (std::unique_ptr<TSVGElement>& owned : children) {
        // In document order, before it joins: an ID that several elements carry goes to
        // the first of them, as when the tree was read.
        Adopt(*owned, Source);
        Add(std::move(owned));
    }
}

void TSVGDocument::Adopt(TSVGElement& Element, const TSVGDocument& Source)
{
    if (Element.FOwner != &Source)
        return; // a nested svg element's content belongs to it, and moves with it
    Element.FOwner = this;
    if (Element.FProvisionalID >= 0) {
        Element.FID.clear();
        Element.FProvisionalID = NewProvisionalID(&Element);
    } else if (!Element.FID.isEmpty()) {
        EnterID(&Element, Element.FID);
    }
    for (TSVGElement* child : Element.FItems)
        Adopt(*child, Source);
}

} // namespace velk
