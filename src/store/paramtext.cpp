/*
 * Holds the invoice parameters as a name/value map plus a few fixed fields, and the table of
 * position columns as an in-memory dataset. LoadParam parses the "[Param]" and "[Layout]" sections
 * of a text into them, and SaveParam writes them back in a fixed order. A parameter missing from
 * the text gets a default: positions come from positionDefault and the layout from defaultLayout.
 * Column titles pass checkColumnText both when typed and before each post, because the saved
 * layout uses ";" as its separator and "¦" for line breaks.
 */
#include "paramtext.h"

#include "errors.h"
#include "numbers.h"
#include "settingsfile.h"
#include "textfields.h"

namespace {
const QString kLayoutHeader = QStringLiteral("Id;Name;Text;Pos;Len;Orient;Vis");
// On save, line breaks in any layout value become this character; on load it turns back into "\n",
// so each column stays one line of the section.
const QChar kBreak = QChar(0xA6); // "¦" stands for a line break inside a value
} // namespace

TVarForm::TVarForm()
{
    aLayout.setFieldDefs({db::fieldDef("Id", db::FieldKind::Integer), db::fieldDef("Name", db::FieldKind::String, 12),
                          db::fieldDef("Text", db::FieldKind::String, 30), db::fieldDef("Pos", db::FieldKind::Integer),
                          db::fieldDef("Len", db::FieldKind::Integer), db::fieldDef("Orient", db::FieldKind::Integer),
                          db::fieldDef("Vis", db::FieldKind::Integer)});
    aLayout.setIndexFieldNames("Id");
    aLayout.open();
    // Typed titles are refused when left; the post catches any other way in.
    aLayout.fieldByName("Text")->onSetText = [](db::Field &f, const QString &text) {
        checkColumnText(text);
        f.setValue(text);
    };
    aLayout.beforePost = [](db::Dataset &ds) { checkColumnText(ds.fieldByName("Text")->asString()); };
}

void TVarForm::checkColumnText(const QString &text)
{
    if (text.contains(';') || text.contains(kBreak))
        throw Error(QString("Der Spaltentitel \"%1\" darf kein \";\" und kein \"%2\" enthalten; "
                            "bitte anders schreiben.").arg(text, kBreak));
}

const QStringList &TVarForm::positionNames()
{
    static const QStringList names = {"AdrPosX", "AdrPosY", "OrtPosX", "OrtPosY",
                                      "AbsPosX", "AbsPosY", "AbsPosL", "AbsPosH",
                                      "LogoPosX", "LogoPosY", "LogoPosL", "LogoPosH"};
    return names;
}

int TVarForm::positionDefault(const QString &name)
{
    static const QHash<QString, int> defaults = {{"AdrPosX", 120}, {"AdrPosY", 35}, {"AbsPosX", 20},
                                                 {"AbsPosY", 20},  {"AbsPosL", 100}, {"AbsPosH", 30}};
    // Names with no entry here, such as OrtPosX or the Logo ones, default to 0.
    return defaults.value(name, 0);
}

// The discount stands between the VAT code and the price, whose amounts are right-aligned in
// the price column and reach to its left part.
QList<LayoutColumn> TVarForm::defaultLayout()
{
    return {{1, "Menge", "Menge", 15, 0, 1, 0},        {2, "Einheit", "", 27, 0, 1, 0},
            {3, "ArtNr", "ArtikelNr", 35, 0, 1, 0},    {4, "Bezeichnung", "Bezeichnung", 61, 0, 1, 0},
            {5, "MwStC", "C", 146, 0, 0, 0},           {6, "Preis", "Preis", 162, 0, -1, 0},
            {7, "Rabatt", "", 153, 0, 1, 0},           {8, "Total", "Total", 190, 0, -1, 0},
            {9, "Feld1", "", 97, 0, 1, -1},            {10, "Feld2", "", 112, 0, 1, -1},
            {11, "Feld3", "", 127, 0, 1, -1}};
}

QString TVarForm::value(const QString &name) const
{
    return m_values.value(name);
}

void TVarForm::setValue(const QString &name, const QString &value)
{
    m_values.insert(name, value);
}

int TVarForm::intValue(const QString &name) const
{
    return ParseInt(m_values.value(name));
}

void TVarForm::fillLayout(const QList<LayoutColumn> &cols)
{
    // The table is emptied first, so the given columns replace the previous ones instead of being
    // added to them; the cursor ends on the first row.
    aLayout.emptyDataset();
    for (const LayoutColumn &c : cols) {
        aLayout.append();
        aLayout.fieldByName("Id")->setValue(c.id);
        aLayout.fieldByName("Name")->setValue(c.name);
        aLayout.fieldByName("Text")->setValue(c.text);
        aLayout.fieldByName("Pos")->setValue(c.pos);
        aLayout.fieldByName("Len")->setValue(c.len);
        aLayout.fieldByName("Orient")->setValue(c.orient);
        aLayout.fieldByName("Vis")->setValue(c.vis);
        aLayout.post();
    }
    aLayout.applyUpdates();
    aLayout.first();
}

void TVarForm::loadDefaultLayout()
{
    fillLayout(defaultLayout());
}

QList<LayoutColumn> TVarForm::columns() const
{
    QList<LayoutColumn> out;
    for (int r = 0; r < aLayout.recordCount(); ++r) {
        // Fields are read by index, in the order the constructor defines them: Id, Name, Text,
        // Pos, Len, Orient, Vis.
        auto v = [&](int f) { return aLayout.valueAt(r, f); };
        out.append({int(v(0).toLongLong()), v(1).toString(), v(2).toString(), int(v(3).toLongLong()),
                    int(v(4).toLongLong()), int(v(5).toLongLong()), int(v(6).toLongLong())});
    }
    return out;
}

void TVarForm::LoadParam(const QString &paramText)
{
    StrArray lines;
    ArrFromText(lines, paramText);
    m_list.clear();
    GetSection(lines, m_list, "Param", true, true);

    m_values.clear();
    // Each load starts from an empty map, so a parameter missing from the text reads as empty; the
    // twelve position names read as their defaults instead.
    for (const char *name : {"RgNrDisp", "Report", "ZFeld1", "ZFeld2", "ZFeld3"})
        m_values.insert(name, ListValue(m_list, name, {}, 0));
    ReportIndex = ParseInt(ListValue(m_list, "P_Report", "0", 0));
    ShowSeite2 = ParseInt(ListValue(m_list, "ShowSeite2", "0", 0));
    for (const QString &name : positionNames())
        m_values.insert(name, ListValue(m_list, name, QString::number(positionDefault(name)), 0));
    Font = ListValue(m_list, "Font", "Arial", 0);
    TitleColorHg = ParseInt(ListValue(m_list, "TitleColorHg", "12632256", 0));

    StrArray layout;
    GetSection(lines, layout, "Layout", true, false);
    // When there is no layout section, the default columns are loaded, not an empty table.
    if (layout.isEmpty()) {
        loadDefaultLayout();
        return;
    }
    // The separator is detected from the header line, so a layout written with commas, tabs or "|"
    // also loads. Values are picked by header name rather than by position; a column absent from
    // the header, or a line that is too short, yields an empty string.
    const QString sep = DetectDelimiter(layout.first(), ";,\t|");
    const QStringList header = layout.first().split(sep);
    QList<LayoutColumn> cols;
    for (int i = 1; i < layout.size(); ++i) {
        // The break character becomes a newline again before the line is split. A title holding
        // ";" would shift every later value on its line, which is why checkColumnText refuses it.
        const QStringList v = QString(layout[i]).replace(kBreak, "\n").split(sep);
        auto at = [&](const char *col) { return v.value(int(header.indexOf(col))); };
        cols.append({ParseInt(at("Id")), at("Name"), at("Text"), ParseInt(at("Pos")), ParseInt(at("Len")),
                     ParseInt(at("Orient")), ParseInt(at("Vis"))});
    }
    fillLayout(cols);
}

QString TVarForm::SaveParam()
{
    // m_list still holds the [Param] section as it was loaded, and the output takes all of it, so
    // lines the model does not know pass through with the stored values written into them.
    auto store = [this](const QString &name, const QString &value) { ListValue(m_list, name, {}, 1, value); };
    for (const char *name : {"RgNrDisp", "ZFeld1", "ZFeld2", "ZFeld3", "Report"})
        store(name, m_values.value(name));
    store("P_Report", QString::number(ReportIndex));
    store("ShowSeite2", QString::number(ShowSeite2));
    store("Font", Font);
    store("TitleColorHg", QString::number(TitleColorHg));
    for (const QString &name : positionNames())
        store(name, m_values.value(name, QString::number(positionDefault(name))));

    // An edit still open in the layout is posted first so that columns() sees it; its beforePost
    // check can throw, which aborts the save.
    if (aLayout.state() != db::DatasetState::Browse)
        aLayout.post();
    StrArray out{"[Param]"};
    out += m_list;
    out << "[Layout]" << kLayoutHeader;
    for (const LayoutColumn &c : columns()) {
        const QStringList values = {QString::number(c.id), c.name, c.text, QString::number(c.pos),
                                    QString::number(c.len), QString::number(c.orient), QString::number(c.vis)};
        // CRLF is replaced before a lone LF, so that a Windows line break yields one mark rather
        // than two.
        out.append(values.join(';').replace("\r\n", kBreak).replace('\n', kBreak));
    }
    return ArrToText(out);
}
