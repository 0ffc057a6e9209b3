/*
 * Registers the cap's published settings and keeps its outline in one of two forms: as text in
 * FPathData until Path() is first called, then as a path object whose text wins and whose change
 * event becomes the cap's change event. Shape reads whichever form exists and hands the stroker a
 * complete cap. Assign copies fields directly and holds FAssigning while the path loads, so a
 * whole copy raises one change event.
 */
#include "graphics/backend/custom_line_cap.h"

#include "graphics/backend/backend_path.h"

#include <QScopeGuard>

namespace velk {

const TClassInfo& TVelkGPCustomLineCap::StaticClass()
{
    using C = TVelkGPCustomLineCap;
    // The defaults given here match the field initialisers. PathData has no default.
    static const TClassInfo info(u"TVelkGPCustomLineCap"_qs, &TVelkGPGraphicsObject::StaticClass(),
                                 &CreateInstance<TVelkGPCustomLineCap>,
                                 TPublished<C>()
                                     .Enumeration(u"BaseCap"_qs, &C::BaseCap, &C::SetBaseCap, lcFlat)
                                     .Single(u"BaseInset"_qs, &C::BaseInset, &C::SetBaseInset)
                                     .Single(u"WidthScale"_qs, &C::WidthScale, &C::SetWidthScale, 1)
                                     .Enumeration(u"Join"_qs, &C::Join, &C::SetJoin, sjMiter)
                                     .Enumeration(u"StartCap"_qs, &C::StartCap, &C::SetStartCap, lcFlat)
                                     .Enumeration(u"EndCap"_qs, &C::EndCap, &C::SetEndCap, lcFlat)
                                     .Boolean(u"UsePathAsFill"_qs, &C::UsePathAsFill, &C::SetUsePathAsFill, false)
                                     .String(u"PathData"_qs, &C::PathData, &C::SetPathData)
                                     .Take());
    return info;
}

TVelkGPCustomLineCap::TVelkGPCustomLineCap(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner)
{
}

TVelkGPCustomLineCap::~TVelkGPCustomLineCap() = default;

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPCustomLineCap::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPCustomLineCap>(AOwner);
}

TVelkGPPath& TVelkGPCustomLineCap::Path()
{
    // The path is loaded from FPathData only here, at creation. Later text reaches it through
    // SetPathData or Assign.
    if (!FPath) {
        FPath = std::make_unique<TVelkGPPath>(Owner());
        FPath->SetData(FPathData);
        // The callback captures this, so the path must not outlive the cap. The unique_ptr member
        // guarantees that.
        FPath->OnChange = [this](TObject*) {
            if (!FAssigning)
                Changed();
        };
    }
    return *FPath;
}

QString TVelkGPCustomLineCap::PathData() const
{
    return FPath ? FPath->GetData() : FPathData;
}

void TVelkGPCustomLineCap::SetPathData(const QString& Value)
{
    // With no path yet, only the stored text changes, and Store handles the comparison and the
    // event.
    if (!FPath) {
        Store(FPathData, Value);
        return;
    }
    // This compares against the path's current text, not FPathData, because edits made through
    // Path() may have left FPathData stale.
    if (Value == PathData())
        return;
    FPathData = Value;
    FPath->SetData(Value); // the path's change event reports it
}

void TVelkGPCustomLineCap::SetBaseCap(TVelkGPLineCap Value)
{
    Store(FBaseCap, Value);
}

void TVelkGPCustomLineCap::SetBaseInset(float Value)
{
    Store(FBaseInset, Value);
}

void TVelkGPCustomLineCap::SetWidthScale(float Value)
{
    Store(FWidthScale, Value);
}

void TVelkGPCustomLineCap::SetJoin(TVelkGPStrokeJoin Value)
{
    Store(FJoin, Value);
}

void TVelkGPCustomLineCap::SetStartCap(TVelkGPLineCap Value)
{
    Store(FStartCap, Value);
}

void TVelkGPCustomLineCap::SetEndCap(TVelkGPLineCap Value)
{
    Store(FEndCap, Value);
}

void TVelkGPCustomLineCap::SetUsePathAsFill(bool Value)
{
    Store(FUsePathAsFill, Value);
}

bool TVelkGPCustomLineCap::IsValid() const
{
    return (FPath && FPath->Count() > 0) || !PathData().isEmpty();
}

void TVelkGPCustomLineCap::Assign(const TPersistent* Source)
{
    const auto* cap = dynamic_cast<const TVelkGPCustomLineCap*>(Source);
    if (!cap) {
        TVelkGPGraphicsObject::Assign(Source);
        return;
    }
    if (cap == this)
        return;
    // Fields are written directly rather than through the setters, so no per-field change events
    // fire before the single Changed at the end.
    FBaseCap = cap->FBaseCap;
    FWidthScale = cap->FWidthScale;
    FJoin = cap->FJoin;
    FEndCap = cap->FEndCap;
    FStartCap = cap->FStartCap;
    FUsePathAsFill = cap->FUsePathAsFill;
    FBaseInset = cap->FBaseInset;
    FPathData = cap->PathData();
    {
        FAssigning = true;
        // The scope guard clears the flag even if loading the path throws. Otherwise every later
        // path edit would go unreported.
        const auto restore = qScopeGuard([this] { FAssigning = false; });
        // If the source has no valid path, an existing local path is reloaded from the copied text
        // so that it cannot keep the old outline.
        if (cap->FPath && cap->IsValid())
            Path().Assign(cap->FPath.get());
        else if (FPath)
            FPath->SetData(FPathData);
    }
    Changed();
}

TVelkStrokeCustomCap TVelkGPCustomLineCap::Shape() const
{
    TVelkStrokeCustomCap shape;
    if (FPath) {
        shape.Path = FPath->ToQPainterPath();
    } else {
        TVelkGPPath path;
        path.SetData(FPathData);
        shape.Path = path.ToQPainterPath();
    }
    shape.Fill = FUsePathAsFill;
    shape.BaseCap = FBaseCap;
    shape.BaseInset = FBaseInset;
    shape.WidthScale = FWidthScale;
    shape.Join = FJoin;
    shape.StartCap = FStartCap;
    shape.EndCap = FEndCap;
    return shape;
}

} // namespace velk
