#pragma once
// A colour choice list: "Custom..." first, then the 16 standard colours and
// four extended ones by name, each with a swatch. "Custom..." asks for any
// colour through the prompt layer and shows it in its own line.
#include <QColor>
#include <QComboBox>

namespace pelm {

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent = nullptr);

    QColor Selected() const;
    // Selects the named line of `colour`, or shows it as the custom colour.
    void setSelected(const QColor& colour);

signals:
    // The user chose a colour (not emitted when code sets one).
    void colourChosen(const QColor& colour);

private:
    void lineActivated(int index);
    void setCustom(const QColor& colour);

    int previous_ = 1; // the line chosen before "Custom..." was opened
};

// The named colours of the list, in list order, with their names.
struct NamedColour {
    const char* name;
    unsigned bgr; // 0x00BBGGRR
};
const QList<NamedColour>& ColorBoxColours();

} // namespace pelm
