#pragma once
// Small helpers the tabs of the data tool window share: buttons that run their work guarded,
// field choosers filled from a field list, value boxes that keep a history.

#include "dataset.h"

#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tooltabs {

// A push button at the end of the row whose click runs the work through the error handler.
QPushButton *addButton(QBoxLayout *row, const QString &text, const QString &objectName,
                       const std::function<void()> &work);
// A row of buttons, right-aligned, for the bottom of a tab.
QHBoxLayout *buttonRow(QBoxLayout *tabLayout);

QComboBox *fieldChooser(QWidget *parent, const QString &objectName);
QComboBox *valueBox(QWidget *parent, const QString &objectName);
QComboBox *choiceBox(QWidget *parent, const QString &objectName, const QStringList &items);

// The items of the field list that name fields of the given kinds ("s,n,b,d").
QStringList fieldsOfKinds(const db::Dataset *dataset, const QString &list, const QString &kinds);
// Fills the chooser with the fields, preselecting preset (or the previous choice when preset is
// empty and keep is set).
void fillFields(QComboBox *box, const QStringList &fields, const QString &preset, bool keep = false);
// Puts the value at the top of the box's history (once) and shows it.
void pushHistory(QComboBox *box, const QString &value);

// The lines of a text file, and writing lines to one (raise IoError with a German text).
QStringList readLines(const QString &fileName);
void writeLines(const QString &fileName, const QStringList &lines);

// The filter of the text file dialogs.
extern const QString kTextFilter;
// Asks whether the lines (their number told) are to be printed; prints them under the title.
bool printLines(const QStringList &lines, const QString &title, const QString &font);
// Asks for a text file (preset: the starting name), saves the lines there and tells the user;
// the file's name, or empty when the user cancelled.
QString saveLinesAs(const QStringList &lines, const QString &preset);

} // namespace tooltabs
