#pragma once
// Outside text shown in a window: a point's name, a file name, a tab's
// caption, a data server's words. Qt takes a text that looks like markup for
// rich text unless told otherwise, and rich text loads the files its images
// name; outside text is therefore always drawn as it stands.

class QLabel;
class QString;

// Makes the label draw every text it is given as plain text; returns it.
QLabel *PlainTextLabel(QLabel *label);

// The text of a tool tip that shows text as it stands: a tool tip has no
// plain-text setting, so a text Qt would take for markup is turned into the
// markup that shows it unchanged (its line breaks and blanks kept).
QString PlainToolTip(const QString &text);
