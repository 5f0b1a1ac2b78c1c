#pragma once
// A caption beside a check box or radio button that carries no text of its
// own: the label holds the caption (the property "Caption", which language
// files set) and a click on it acts like a click on the control.
#include <QLabel>
#include <initializer_list>

class QAbstractButton;

namespace pelm {

class TCaptionLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    enum Action {
        Select, // a radio button is selected
        Toggle, // a check box, or a radio button, is inverted
    };
    TCaptionLabel(QAbstractButton* control, Action action, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Shown after the caption and set by the program, never by a language
    // file (the service host beside "Enable Internet").
    void setDetail(const QString& detail);
    QAbstractButton* control() const { return control_; }

    // Selects or inverts the control; its own handlers then run as for a
    // click on it. A disabled control is left alone.
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The label is enabled and disabled with its control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* control_;
    Action action_;
    QString caption_;
    QString detail_;
};

// Gives `control` caption labels named `names`, one per line of its caption:
// the control's text moves to the first, and the labels take the control's
// place in its layout beside it. Answers the first.
TCaptionLabel* AttachCaptionLabel(QAbstractButton* control,
                                  std::initializer_list<const char*> names,
                                  TCaptionLabel::Action action);

// One control with its single caption label, for pages that attach many.
struct CaptionLabelOf {
    QAbstractButton* control;
    const char* label;
    TCaptionLabel::Action action;
};

// Attaches each entry's label; entries without a control are left out.
void AttachCaptionLabels(std::initializer_list<CaptionLabelOf> entries);

} // namespace pelm
