/*
 * Fixes labels to plain text and escapes only those tool tips that Qt would read as markup.
 */
#include "PlainText.h"

#include <QLabel>
#include <QString>
#include <QTextDocument>

QLabel *PlainTextLabel(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString PlainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString lines = text;
    // Makes each CR LF pair a single line break.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}
