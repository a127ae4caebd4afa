// The password edit: only digits and ASCII letters go in (backspace still
// deletes), whatever way they arrive: typed, pasted or committed by an input
// method. The text is never shown, offered to the clipboard, dragged out or
// handed to input methods and accessibility tools.
#pragma once

#include <QLineEdit>

class CPassWordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CPassWordEdit(QWidget* parent = nullptr);
    ~CPassWordEdit() override;

    // Whether a character may enter the password.
    static bool IsAccepted(QChar c);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    // A key that types a control character (Ctrl with a letter: paste, undo,
    // select all) is dropped; backspace still deletes.
    void keyPressEvent(QKeyEvent* event) override;
};
