#pragma once
// The grid as CSV (RFC 4180, UTF-8): a header row, then one row per sample
// with its date and time as one ISO 8601 column and each channel's reading
// as a plain number with "." as the decimal mark.

#include "data/cellreader.h"

#include <QByteArray>

// Reads cells by the grid's columns as created: 1 date, 2 time, 3 to 18 the
// channels, whatever order the user dragged them into.
QByteArray csvText(const CellReader &cellAsCreated, int dataRows);

// "05/11/2007" and "14:30:05" as "2007-11-05T14:30:05"; empty when they are not
// a date and a time.
QString isoDateTime(const QString &date, const QString &time);
