#pragma once

#include <QString>
#include <QStringList>

// The delimited text form of a name list whose quote character is the space
// (Susie/DisableSPIs, delimiter ";").
//
// Reading splits at the delimiter and at every run of blanks or control
// characters. An item that starts with an odd run of spaces is a name that
// the writer quoted: it runs to its closing single space, a doubled space
// inside standing for one, so a name with blanks reads back as written. A
// delimiter at the very end adds one empty name, and two delimiters in a
// row give an empty name between them. Text after a NUL is ignored.
QStringList ReadDelimitedText(const QString& text, QChar delimiter);

// Writing joins the names with the delimiter; a name holding a blank, a
// control character or the delimiter is written enclosed in single spaces
// with every space inside it doubled; a list of one empty name is written as
// two spaces. The settings file trims values, so the caller stores a text
// that starts or ends with a quoting space inside double quotes.
QString WriteDelimitedText(const QStringList& names, QChar delimiter);
