#pragma once
// The rich-text editor's text control: a QTextEdit whose clipboard carries RTF ("text/rtf" and
// "application/rtf", as word processors exchange it) besides plain text, and reads it back
// through our own reader, pictures included.

#include <QTextEdit>

class RtfTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RtfTextEdit(QWidget *parent = nullptr);

    static const QStringList &rtfMimeTypes();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_pastes = 0; // pasted pictures get names of their own
};
