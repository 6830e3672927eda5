#pragma once
// A picture holds one graphic in its stored form (the bytes of a BMP, JPEG, PNG, GIF or another
// format) so that it can be written back unchanged, or converted to the format a file name asks
// for.

#include <QByteArray>
#include <QImage>
#include <QString>

class Picture {
public:
    Picture() = default;
    static Picture fromData(const QByteArray &data);
    static Picture fromFile(const QString &fileName);
    static Picture fromImage(const QImage &image, const QString &format, int quality = 100);

    bool isEmpty() const { return m_data.isEmpty(); }
    // "bmp", "jpg", "png", "gif" or the kind of another graphic ("wmf", ...; empty if unknown)
    const QString &format() const { return m_format; }
    const QByteArray &data() const { return m_data; }
    int jpegQuality() const { return m_quality; }
    QImage image() const;
    bool saveToFile(const QString &fileName) const;

private:
    QByteArray m_data;
    QString m_format;
    int m_quality = 100;
};

// Writes the picture in the format the file's extension names (".bmp", ".jpg"/".jpeg",
// ".png", ".gif"); any other extension, or a picture already in that format, is written
// unchanged. True on success.
bool SaveImage(Picture &picture, const QString &fileName);
// Each converts the picture; with a file name the result is written to it with the format's
// extension, without one it replaces the picture's graphic.
bool SaveAsBmp(Picture &picture, const QString &fileName = {});
bool SaveAsJpeg(Picture &picture, const QString &fileName = {}, int quality = 100);
bool SaveAsPng(Picture &picture, const QString &fileName = {});
bool SaveAsGif(Picture &picture, const QString &fileName = {});
