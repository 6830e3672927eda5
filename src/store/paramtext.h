#pragma once
// The invoice and layout parameters kept in Firma.Param: a "[Param]" section of name=value
// lines and a "[Layout]" section with the table of position columns. The page controls bind
// to this model; the data module reads and writes the text.

#include "dataset.h"
#include "strarray.h"

#include <QString>

struct LayoutColumn {
    int id = 0;
    QString name, text;
    int pos = 0, len = 0, orient = 0, vis = 0;
};

class TVarForm {
public:
    TVarForm();

    // Fills the model from the parameter text (defaults for what is missing).
    void LoadParam(const QString &paramText);
    // The parameter text of the model, values stored in the fixed order.
    QString SaveParam();

    // The parameters by name ("RgNrDisp", "AdrPosX", ...), as the controls hold them.
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    int intValue(const QString &name) const;

    int ReportIndex = 0;
    int ShowSeite2 = 0;
    QString Font = "Arial";
    int TitleColorHg = 12632256;

    // The column table, ordered by Id.
    db::Dataset aLayout{"aLayout"};
    QList<LayoutColumn> columns() const;
    void loadDefaultLayout();

    static QList<LayoutColumn> defaultLayout();
    // A column title is stored between ";" and with "¦" for a line break: a title holding
    // either is refused with a German error.
    static void checkColumnText(const QString &text);
    static const QStringList &positionNames(); // the twelve position parameters
    static int positionDefault(const QString &name);

private:
    void fillLayout(const QList<LayoutColumn> &cols);
    StrArray m_list; // the working list of the [Param] section
    QHash<QString, QString> m_values;
};
