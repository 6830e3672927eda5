// The picture tab and the binary-data tab: the bytes of one binary field of the current
// record. What is loaded or deleted here reaches the field only when the user closes with OK.
#include "tdbtool.h"
#include "tooltabs.h"

#include "dbact.h"
#include "errors.h"
#include "fieldvalues.h"
#include "files.h"
#include "messages.h"
#include "texts.h"
#include "userformats.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tooltabs;

namespace {
// Every picture format Qt reads here.
QString pictureFilter()
{
    // One pattern is made per format Qt can read, for example "*.png" and "*.jpg".
    QStringList patterns;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        patterns.append("*." + QString::fromLatin1(f));
    const QString all = patterns.join(';');
    // The filter is built as label|patterns pairs. For png and jpg this gives "Grafikdateien
    // (*.png *.jpg)|*.png;*.jpg", followed by an entry for all files.
    return "Grafikdateien (" + QString(all).replace(';', ' ') + ")|" + all + "|alle Dateien (*.*)|*.*";
}

// "#,##0" in the user's format.
QString groupedNumber(qint64 n)
{
    // A separator goes in every three digits from the right, stopping before a minus sign. With
    // ',' as separator, 1234567 becomes "1234,567" and then "1,234,567", and -123456 becomes
    // "-123,456".
    QString s = QString::number(n);
    for (qsizetype p = s.size() - 3; p > 0 && s[p - 1] != '-'; p -= 3)
        s.insert(p, userFormats().thousandSeparator);
    return s;
}

QString askFile(FileRequest::Kind kind, const QString &filter, const QString &preset)
{
    FileRequest r;
    r.kind = kind;
    r.filter = filter;
    PresetFileDialog(r, preset);
    return AskFile(r);
}

} // namespace

// Both tabs edit members (m_picture, m_blob, FileName) that Image and Blob read back once the tab
// closes.
void TdbTool::buildImageTabs()
{
    QWidget *tab = page("tabImage");
    auto *layout = new QVBoxLayout(tab);
    sbImage = new QScrollArea(tab);
    sbImage->setObjectName("sbImage");
    lImage = new QLabel;
    lImage->setObjectName("lImage");
    lImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sbImage->setWidget(lImage);
    sbImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(sbImage, 1);
    lImageFile = new QLabel(tab);
    lImageFile->setObjectName("lImageFile");
    layout->addWidget(lImageFile);
    QHBoxLayout *row = buttonRow(layout);
    cbZoom = new QCheckBox("Zoom / Page", tab);
    cbZoom->setObjectName("cbZoom");
    cbConvertJpg = new QCheckBox("Convert -> jpg", tab);
    cbConvertJpg->setObjectName("cbConvertJpg");
    row->insertWidget(0, cbZoom);
    row->insertWidget(1, cbConvertJpg);
    // Toggling zoom redoes the layout straight away for the picture already loaded.
    connect(cbZoom, &QCheckBox::toggled, this, [this] { showPicture(); });
    addEditorButtons(row, "Image", [this] { loadPicture(); },
                     [this] {
                         m_picture = Picture();
                         showPicture();
                     },
                     [this] { savePicture(); });

    tab = page("tabBlob");
    layout = new QVBoxLayout(tab);
    auto *sizeRow = new QHBoxLayout;
    lBlobSize = new QLabel(tab);
    lBlobSize->setObjectName("lBlobSize");
    sizeRow->addWidget(lBlobSize, 1);
    addButton(sizeRow, "x", "btBlobRefresh", [this] { refreshBlobInfo(); })->setMaximumWidth(32);
    layout->addLayout(sizeRow);
    auto *about = new QFormLayout;
    lBlobFile = new QLabel(tab);
    lBlobFile->setObjectName("lBlobFile");
    lBlobKind = new QLabel(tab);
    lBlobKind->setObjectName("lBlobKind");
    about->addRow("Datei:", lBlobFile);
    about->addRow("Art:", lBlobKind);
    layout->addLayout(about);
    layout->addStretch(1);
    row = buttonRow(layout);
    addEditorButtons(row, "Blob", [this] { loadBlob(); },
                     [this] {
                         m_blob.clear();
                         refreshBlobInfo();
                     },
                     [this] { saveBlob(); });
}

// With zoom on, the label scales the pixmap and the scroll area resizes the label to the viewport,
// so the picture fills it. With zoom off, the label takes the pixmap's size and scroll bars appear
// when needed.
void TdbTool::showPicture()
{
    const QImage image = m_picture.image();
    lImage->setPixmap(QPixmap::fromImage(image));
    lImageFile->setText(!FileName.isEmpty() ? FileName
                        : m_picture.isEmpty() ? Tr("TdbTool.l_no_picture", "(kein Bild)")
                                              : m_picture.format());
    // A null image never zooms, so an empty label keeps its natural size.
    const bool zoom = cbZoom->isChecked() && !image.isNull();
    lImage->setScaledContents(zoom);
    sbImage->setWidgetResizable(zoom);
    if (!zoom)
        lImage->adjustSize();
}

// A file that does not give a displayable image is refused, and the previous picture, file name
// and changed flag stay as they were.
void TdbTool::loadPicture()
{
    const QString file = askFile(FileRequest::Kind::Open, pictureFilter(), FileName);
    if (file.isEmpty())
        return;
    const Picture picture = Picture::fromFile(file);
    if (picture.image().isNull()) {
        Msg("\"" + file + "\" " + Tr("TdbTool.e_no_picture", "ist kein Bild, das angezeigt werden kann."), "e");
        return;
    }
    m_picture = picture;
    FileName = file;
    m_changed = true;
    showPicture();
}

void TdbTool::savePicture()
{
    if (m_picture.isEmpty())
        return;
    const QString file = askFile(FileRequest::Kind::Save, "JPEG-Grafikdatei (*.jpg)|*.jpg", FileName);
    if (file.isEmpty())
        return;
    // A copy is handed to SaveImage, so nothing it does to the picture reaches m_picture.
    Picture copy = m_picture;
    if (!SaveImage(copy, file))
        throw IoError("\"" + file + "\" " + Tr("TdbTool.e_not_saved", "kann nicht gespeichert werden."));
    Msg("\"" + file + "\" " + Tr("i_save", "gesichert"), "i");
}

// A field whose content is not a picture falls back to the binary-data tab. After the tab closes,
// the field is written only when Ok is set and a picture was loaded or JPEG conversion was ticked.
bool TdbTool::Image(db::Dataset *dataset, const QString &field, const QString &fileName)
{
    db::Field *f = dataset && dataset->active() ? dataset->findField(field) : nullptr;
    if (!f)
        return false;
    try {
        dbLoadPicture(dataset, field, m_picture);
    } catch (const Error &) {
        return Blob(dataset, field, fileName); // no picture: shown as binary data
    }
    m_dataset = dataset;
    m_field = f->name();
    FileName = fileName;
    // FileExt is set only after the tab closes, because loadPicture may replace FileName while it
    // is open.
    FileExt.clear();
    m_changed = false;
    cbConvertJpg->setChecked(false);
    showPicture();
    showTab(page("tabImage"));
    m_dataset = nullptr;
    if (!FileName.isEmpty())
        FileExt = QFileInfo(FileName).suffix();
    // Conversion counts only for a picture that exists and is not already in jpg format, so
    // ticking the box on a jpg changes nothing.
    const bool convert = cbConvertJpg->isChecked() && !m_picture.isEmpty() && m_picture.format() != "jpg";
    Resu = Ok && (m_changed || convert);
    if (!Resu)
        return false;
    // If the record cannot be put into editing, nothing is stored and false is returned.
    if (!startEditing(dataset))
        return Resu = false;
    // Conversion happens before storing, so the field receives the JPEG bytes.
    if (convert && !SaveAsJpeg(m_picture, {}, 100))
        throw Error(Tr("TdbTool.e_no_jpg", "Das Bild kann nicht in JPEG umgewandelt werden."));
    if (!dbSavePicture(m_picture, dataset, m_field))
        throw Error(Tr("TdbTool.e_not_stored", "Das Bild kann nicht im Feld gespeichert werden:") + " " + m_field);
    return true;
}

// The kind comes from the file name's extension when one is known, and otherwise from the first 12
// bytes of the data.
void TdbTool::refreshBlobInfo()
{
    lBlobSize->setText("Size: " + groupedNumber(m_blob.size()) + " byte");
    lBlobFile->setText(FileName);
    const QString kind = !FileName.isEmpty() ? QFileInfo(FileName).suffix() : FileKindOf(m_blob.left(12));
    lBlobKind->setText(kind);
}

void TdbTool::loadBlob()
{
    const QString file = askFile(FileRequest::Kind::Open, "alle Dateien (*.*)|*.*", FileName);
    if (file.isEmpty())
        return;
    // The message template gets %1 and %2 filled in by ReadWholeFile.
    m_blob = ReadWholeFile(file, "\"%1\" " + Tr("TdbTool.e_not_read", "kann nicht gelesen werden:") + " %2");
    FileName = file;
    FileExt = QFileInfo(file).suffix();
    m_changed = true;
    refreshBlobInfo();
}

void TdbTool::saveBlob()
{
    if (m_blob.isEmpty())
        return;
    const QString file = askFile(FileRequest::Kind::Save, "alle Dateien (*.*)|*.*", FileName);
    if (file.isEmpty())
        return;
    // The message template gets %1 and %2 filled in by WriteFileAtomically.
    WriteFileAtomically(file, m_blob,
                        "\"%1\" " + Tr("TdbTool.e_not_saved", "kann nicht gespeichert werden.") + " %2");
    Msg("\"" + file + "\" " + Tr("i_save", "gesichert"), "i");
}

// The field value is read as bytes. A value that is not a byte array is converted to a string and
// stored as UTF-8.
bool TdbTool::Blob(db::Dataset *dataset, const QString &field, const QString &fileName)
{
    db::Field *f = dataset && dataset->active() ? dataset->findField(field) : nullptr;
    if (!f)
        return false;
    m_dataset = dataset;
    m_field = f->name();
    const QVariant v = f->value();
    m_blob = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    FileName = fileName;
    FileExt.clear();
    m_changed = false;
    refreshBlobInfo();
    showTab(page("tabBlob"));
    m_dataset = nullptr;
    if (!FileName.isEmpty())
        FileExt = QFileInfo(FileName).suffix();
    // The field is written only when Ok is set and a file was loaded while the tab was open.
    Resu = Ok && m_changed;
    if (!Resu)
        return false;
    if (!startEditing(dataset))
        return Resu = false;
    // Empty data clears the field instead of storing zero bytes.
    if (m_blob.isEmpty())
        f->clear();
    else
        f->setValue(m_blob);
    return true;
}
