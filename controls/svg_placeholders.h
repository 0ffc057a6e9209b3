#pragma once
// Placeholder controls that only carry the ID of an SVG element (SVGID), so that a
// generated control panel can find the control it made for an element. They draw
// nothing of the element themselves: TVelkSVGLayout stands for a container (a group, a
// use, a nested svg), TVelkSVG_Image for an image element (a QLabel, which can show a
// picture set on it).

#include "controls/transparent_graphic_control.h"

#include <QLabel>
#include <QString>

namespace velk {

class TVelkSVGLayout : public TVelkCustomTransparentGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString SVGID READ SVGID WRITE SetSVGID)

public:
    explicit TVelkSVGLayout(QWidget* Parent = nullptr) : TVelkCustomTransparentGraphicControl(Parent) {}

    const QString& SVGID() const { return FSVGID; }
    void SetSVGID(const QString& Value) { FSVGID = Value; }

private:
    QString FSVGID;
};

class TVelkSVG_Image : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString SVGID READ SVGID WRITE SetSVGID)

public:
    explicit TVelkSVG_Image(QWidget* Parent = nullptr) : QLabel(Parent) {}

    const QString& SVGID() const { return FSVGID; }
    void SetSVGID(const QString& Value) { FSVGID = Value; }

private:
    QString FSVGID;
};

} // namespace velk
