// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The data window: line division of the dump, dump decoding into
// the grid and how far a bad character lets it get, sample time stamps, and
// the export file byte for byte.

#include "appfixture.h"
#include "dumpbuilder.h"
#include "testfiles.h"
#include "testsupport/parts.h"
#ifndef Q_OS_WIN
#include "testsupport/processlimits.h"
#endif
#include "data/downloadlines.h"
#include "data/dump.h"
#include "data/export.h"
#include "data/gridmodel.h"
#include "windows/stringgrid.h"
#include "data/timestamps.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>


namespace {
// A record line: sixteen six-digit groups.
QString record(const QStringList &groups)
{
    // Pads with "000000" for each group that was not given, since QStringList::value returns that
    // default. record({}) is therefore 96 zeros. Groups past the sixteenth are ignored.
    QString r;
    for (int k = 0; k < 16; ++k)
        r += groups.value(k, QStringLiteral("000000"));
    return r;
}


// Header for 31/12/2004 23:55:07 at rate code 2 unless told otherwise.
QString header(const QString &fields = QStringLiteral(" 04/12/31 07:55:23  2"))
{
    // Returns its argument unchanged. As the tests read it, year, month and day come first, then
    // second, minute and hour, then the rate code at position 20. So "07:55:23" is the time
    // 23:55:07.
    return fields;
}


} // namespace

// Drives the data window through an AppFixture that init builds fresh and cleanup tears down for
// each test. Each dump is loaded through open, and the grid is read back through cell. Row 0 holds
// the headings, column 0 the row numbers, columns 1 and 2 date and time, and columns 3 to 18 the
// sixteen channels.
class TestDataWindow : public QObject {
    Q_OBJECT
    AppFixture app;

    // Sets the dump on the current recording and clears the errors collected so far, so a test
    // compares only the errors of this rebuild. The rebuild then runs inside runGuarded.
    void open(const QString &buffer)
    {
        app.current->setDump(buffer);
        app.errors.clear();
        runGuarded([this] { app.data->rebuild(); });
    }
    // Takes coordinates in the grid's own numbering: column 0 is the row number and row 0 the
    // headings. This is one more than the model's indices in both directions.
    QString cell(int c, int r) const { return part<StringGrid>(app.data, "grid")->cell(c, r); }

private slots:
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    // The widest texts each column holds in ordinary use are wholly shown,
    // at any scale: the font's advance, with the cell's margins, fits.
    void widestTextsFitTheirColumns()
    {
        // Widths are read from columnWidth(column - 1), because the grid's column 1 is model
        // column 0. Entry 0 of widest is a placeholder that keeps the list aligned with the column
        // numbers.
        auto *grid = part<StringGrid>(app.data, "grid");
        const QFontMetrics metrics(grid->font());
        const QStringList widest{QString(), QStringLiteral("28/12/2026"), QStringLiteral("23:58:08")};
        for (int column = 1; column <= 2; ++column) {
            const QString &text = widest.at(column);
            QVERIFY2(metrics.horizontalAdvance(text) + 6 <= grid->columnWidth(column - 1), qPrintable(text));
        }
        // "4095" is the widest reading a twelve-bit group gives, as channelGroups shows for
        // "015255". It needs 4 pixels of margin, while date and time need 6.
        for (int column = 3; column <= 18; ++column)
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("4095")) + 4 <= grid->columnWidth(column - 1));
    }

    // Every heading is wholly shown in its column, in whatever style the
    // system draws headings (Windows' own keeps wider margins than Fusion).
    void headingsFitTheirColumns()
    {
        // One header and one record are enough to fill the headings, which are then read from the
        // model's header data.
        open(header() + QStringLiteral("\r\n") + record({}) + QStringLiteral("\r\n"));
        auto *grid = part<StringGrid>(app.data, "grid");
        QHeaderView *headings = grid->horizontalHeader();
        const QFontMetrics metrics(headings->font());
        for (int section = 0; section < headings->count(); ++section) {
            QStyleOptionHeader option;
            option.initFrom(headings);
            option.rect = QRect(0, 0, headings->sectionSize(section), headings->height());
            option.text = grid->model()->headerData(section, Qt::Horizontal).toString();
            // SE_HeaderLabel gives the label's area after the current style's own margins. The
            // check therefore holds for whatever style the system draws with.
            const QRect label = headings->style()->subElementRect(QStyle::SE_HeaderLabel, &option, headings);
            QVERIFY2(metrics.horizontalAdvance(option.text) <= label.width(),
                     qPrintable(QStringLiteral("%1: %2 of %3 px").arg(option.text).arg(metrics.horizontalAdvance(option.text)).arg(label.width())));
        }
        // Eighteen sections: date, time and sixteen channels. The last one, index 17, is CH16.
        QCOMPARE(grid->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("CH16"));
    }

    // --- line division -------------------------------------------------
    void lineDivision_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QStringList>("lines");
        const QString r1 = recordOf(1), r2 = recordOf(2);
        QTest::newRow("CR LF") << "H\r\n" + r1 + "\r\nA" << QStringList{"H", r1, "A"};
        QTest::newRow("LF") << "H\n" + r1 + "\nA" << QStringList{"H", r1, "A"};
        QTest::newRow("CR") << "H\r" + r1 + "\rA" << QStringList{"H", r1, "A"};
        // Records separated by blanks are split after each blank, and the blank stays at the end
        // of its line.
        QTest::newRow("blank-separated records wrap after their blank")
            << header() + " " + r1 + " " + r2 + " A" << QStringList{header() + " ", r1 + " ", r2 + " ", "A"};
        // With no break in the text, lines wrap every 97 characters: 200 is 97 + 97 + 6.
        QTest::newRow("no blank: wraps at 97")
            << QString(200, 'x') << QStringList{QString(97, 'x'), QString(97, 'x'), QString(6, 'x')};
        QTest::newRow("97 characters stay whole") << QString(97, 'y') << QStringList{QString(97, 'y')};
        // After a wrap, the rest of the line ends at its own line break. The 98 x's become 97 and
        // 1, and the 150 w's plus a blank become 97 and 53 plus the blank.
        QTest::newRow("a wrapped line's rest ends at its break")
            << QString(98, 'x') + "\r\n" + QString(150, 'w') + " \r\nA"
            << QStringList{QString(97, 'x'), "x", QString(97, 'w'), QString(53, 'w') + " ", "A"};
        // A break at the very end does not add an empty line, but empty lines between others do
        // count. An empty buffer gives no lines at all.
        QTest::newRow("empty last line not counted") << "H\r\n" << QStringList{"H"};
        QTest::newRow("empty lines inside count") << "H\r\n\r\nA" << QStringList{"H", "", "A"};
        QTest::newRow("empty buffer") << "" << QStringList{};
    }
    void lineDivision()
    {
        QFETCH(QString, buffer);
        QFETCH(QStringList, lines);
        QCOMPARE(downloadLines(buffer), lines);
        // Whatever the row, a long run with no breaks is cut into lines no longer than
        // kDownloadLineLimit.
        for (const QString &l : downloadLines(QString(5000, 'z')))
            QVERIFY(l.size() <= kDownloadLineLimit);
    }

    // --- dump into the grid --------------------------------------------
    void dumpLayouts_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("decodedRows"); // rows with readings, the hidden one included
        const QString r = recordOf(7);
        // n counts the dump's lines, the closing "A" included. The shown rows include the headings
        // row, so k records show only k - 1 data rows. The last record is still decoded, into the
        // row past them: with n = 4 there are 2 records, 2 shown rows, and cell(3, 2) holds "7".
        QTest::newRow("n = 1: the end marker alone") << QStringLiteral("A") << 1 << 0;
        // The "A" is glued to the header, so the dump has no end-marker line of its own.
        QTest::newRow("n = 2") << dumpOfLines({header()}).replace("\r\nA", "A") << 1 << 0;
        QTest::newRow("n = 3") << dumpOfLines({header(), r}) << 1 << 1;
        QTest::newRow("n = 4: one data row") << dumpOfLines({header(), r, r}) << 2 << 2;
        QStringList many{header()};
        for (int i = 0; i < 300; ++i)
            many << r;
        QTest::newRow("n = 302") << dumpOfLines(many) << 300 << 300;
    }
    void dumpLayouts()
    {
        QFETCH(QString, buffer);
        QFETCH(int, rowCount);
        QFETCH(int, decodedRows);
        open(buffer);
        QCOMPARE(part<StringGrid>(app.data, "grid")->rowCountShown(), rowCount);
        // The model leaves out the headings row, so it has one row fewer than the grid shows.
        QCOMPARE(part<StringGrid>(app.data, "grid")->model()->rowCount(), rowCount - 1);
        for (int row = 1; row <= decodedRows; ++row)
            QCOMPARE(cell(3, row), QStringLiteral("7"));
        // The row past the decoded ones is empty, which shows decoding stops at the last record.
        QCOMPARE(cell(3, decodedRows + 1), QString());
        // A lone end marker leaves the header's number fields empty. The first conversion fails
        // with one error, and the heading and start checks below are skipped.
        if (buffer == QLatin1String("A")) {
            QCOMPARE(app.errors, QStringList{QStringLiteral("'' is not a valid integer value")});
            return;
        }
        QVERIFY(app.errors.isEmpty());
        QCOMPARE(cell(0, 0), QString());
        QCOMPARE(cell(1, 0), QStringLiteral("FECHA:"));
        QCOMPARE(cell(2, 0), QStringLiteral("HORA:"));
        QCOMPARE(cell(3, 0), QStringLiteral("CH1"));
        QCOMPARE(cell(18, 0), QStringLiteral("CH16"));
        // Numbered and stamped: the shown rows only.
        for (int row = 1; row < rowCount; ++row)
            QCOMPARE(cell(0, row), QString::number(row));
        // The hidden row holds readings but gets no number and no date.
        QCOMPARE(cell(0, rowCount), QString());
        QCOMPARE(cell(1, rowCount), QString());
        QCOMPARE(part<QLineEdit>(app.data, "startDateBox")->text(), QStringLiteral("31/12/2004"));
        QCOMPARE(part<QLineEdit>(app.data, "startTimeBox")->text(), QStringLiteral("23:55:07"));
        // Rate code 2 reads as every 5 minutes, as rateCodesAndTexts lists.
        QCOMPARE(part<QLineEdit>(app.data, "rateBox")->text(), QStringLiteral("CADA 5 MINUTOS"));
    }

    void channelGroups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        // A group is read as two three-digit numbers, high × 256 + low. "001000" gives 1 × 256 + 0
        // = 256, and "015255" gives 15 × 256 + 255 = 4095.
        QTest::newRow("000000") << "000000" << "0";
        QTest::newRow("000012") << "000012" << "12";
        QTest::newRow("001000") << "001000" << "256";
        QTest::newRow("015255") << "015255" << "4095";
        // 255 × 256 + 255 = 65535, which is shown in exponent form with a decimal comma as
        // 6,554E4.
        QTest::newRow("beyond 12 bits") << "255255" << "6,554E4";
    }
    void channelGroups()
    {
        QFETCH(QString, group);
        QFETCH(QString, text);
        // The group at index 4 is channel 5, which is grid column 3 + 4 = 7. Column 8 next to it
        // must keep its own "1".
        QStringList groups(16, QStringLiteral("000001"));
        groups[4] = group;
        // The first record carries a trailing "Z" after its sixteen groups. The check that no
        // error is raised shows characters past the groups are not read.
        open(dumpOfLines({header(), record(groups) + "Z", record(groups)}));
        QCOMPARE(cell(7, 1), text);
        QCOMPARE(cell(8, 1), QStringLiteral("1"));
        QVERIFY(app.errors.isEmpty());
    }

    void letterInRecordStopsAtThatRow()
    {
        QStringList groups(16, QStringLiteral("000005"));
        QStringList bad = groups;
        bad[1] = QStringLiteral("0Q0005");
        open(dumpOfLines({header(), record(groups), record(groups), record(bad), record(groups), record(groups)}));
        // The third record's second group holds a Q. Only that character is reported, and decoding
        // ends there.
        QCOMPARE(app.errors, QStringList{QStringLiteral("'Q' is not a valid integer value")});
        for (int c = 3; c <= 18; ++c) {
            QCOMPARE(cell(c, 1), QStringLiteral("5"));
            QCOMPARE(cell(c, 2), QStringLiteral("5"));
            // Row 3, which holds the bad record, and every row after it stay without readings.
            QCOMPARE(cell(c, 3), QString());
            QCOMPARE(cell(c, 4), QString());
        }
        // Headings, numbers and time stamps of every row were written before.
        QCOMPARE(cell(18, 0), QStringLiteral("CH16"));
        QCOMPARE(cell(0, 4), QStringLiteral("4"));
        QCOMPARE(cell(1, 4), QStringLiteral("01/01/2005"));
        // Row 4 is stamped 23:55:07 + 4 × 5 minutes = 00:15:07 on the next day, even though its
        // readings were never decoded.
        QCOMPARE(cell(2, 4), QStringLiteral("00:15:07"));
    }

    void letterInHeaderStopsBeforeAnything()
    {
        // This header reads 05/03/2005 10:15:00 at rate code 4, which is every 15 minutes.
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:15:10  4")), recordOf(3), recordOf(3), recordOf(3)}));
        QVERIFY(app.errors.isEmpty());
        // Reopened with a broken header: the earlier start values stay, the
        // grid is emptied up to column 11 and nothing new is written.
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:1X:10  4")), recordOf(9), recordOf(9), recordOf(9)}));
        QCOMPARE(app.errors, QStringList{QStringLiteral("'X' is not a valid integer value")});
        QCOMPARE(part<QLineEdit>(app.data, "startDateBox")->text(), QStringLiteral("05/03/2005"));
        QCOMPARE(part<QLineEdit>(app.data, "startTimeBox")->text(), QStringLiteral("10:15:00"));
        // The broken header leaves no start in the recording, even though the boxes still show the
        // old values.
        QCOMPARE(app.data->recording().hasStart, false);
        QCOMPARE(cell(1, 0), QString());
        QCOMPARE(cell(0, 1), QString());
        QCOMPARE(cell(3, 1), QString());
        QCOMPARE(cell(12, 1), QStringLiteral("3")); // columns 12 on are not emptied
        // The new dump's three records give three shown rows, the same count as the first dump.
        QCOMPARE(part<StringGrid>(app.data, "grid")->rowCountShown(), 3);
    }

    void unreadHeaderPositionsMayHoldAnything()
    {
        // Every header position outside the two-digit fields and the rate code is a Z, and text
        // follows position 20. Neither raises an error, so only those positions are read.
        open(dumpOfLines({QStringLiteral("Z04Z12Z31Z07Z55Z23ZZ2trailing"), recordOf(1), recordOf(1)}));
        QVERIFY(app.errors.isEmpty());
        QCOMPARE(part<QLineEdit>(app.data, "startDateBox")->text(), QStringLiteral("31/12/2004"));
        // Row 1 is 23:55:07 + 5 minutes, which carries into the next year.
        QCOMPARE(cell(1, 1), QStringLiteral("01/01/2005"));
    }

    void rateOutsideOneToSixLeavesStampsEmpty()
    {
        // Code 0 is outside 1 to 6. The date box is still filled, but the rate box and every stamp
        // stay empty.
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:15:10  0")), recordOf(1), recordOf(1)}));
        QCOMPARE(part<QLineEdit>(app.data, "startDateBox")->text(), QStringLiteral("05/03/2005"));
        QCOMPARE(part<QLineEdit>(app.data, "rateBox")->text(), QString());
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(cell(2, 1), QString());
        // A later opening with code 9 keeps the rate text of the one before.
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:15:10  6")), recordOf(1), recordOf(1)}));
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:15:10  9")), recordOf(1), recordOf(1)}));
        // The code 9 dump keeps "CADA 60 MINUTOS" from the code 6 dump and stamps with it:
        // 10:15:00 + 60 minutes = 11:15:00.
        QCOMPARE(part<QLineEdit>(app.data, "rateBox")->text(), QStringLiteral("CADA 60 MINUTOS"));
        QCOMPARE(cell(2, 1), QStringLiteral("11:15:00"));
    }

    void reopeningRebuildsTheSameGrid()
    {
        // The same dump is opened twice, and every cell in the first five rows of all 19 columns
        // is compared.
        const QString d = dumpOfLines({header(), recordOf(10), recordOf(20), recordOf(30)});
        open(d);
        QStringList first;
        for (int c = 0; c < 19; ++c)
            for (int r = 0; r < 5; ++r)
                first << cell(c, r);
        open(d);
        QStringList second;
        for (int c = 0; c < 19; ++c)
            for (int r = 0; r < 5; ++r)
                second << cell(c, r);
        QCOMPARE(second, first);
    }

    // --- time stamps -----------------------------------------------------
    void timeStamps_data()
    {
        // Years are two-digit offsets from 2000. Row 1 is the start plus one interval.
        QTest::addColumn<QList<int>>("start"); // year, month, day, hour, minute, second
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("rows"); // "date time" of rows 1..
        QTest::newRow("year carry at 5 minutes") << QList<int>{4, 12, 31, 23, 55, 7} << 5
                                                 << QStringList{"01/01/2005 00:00:07", "01/01/2005 00:05:07"};
        // 2004 is a leap year, so 23:30 on 28 February plus 30 minutes is 29 February.
        QTest::newRow("leap day at 30 minutes")
            << QList<int>{4, 2, 28, 23, 30, 0} << 30 << QStringList{"29/02/2004 00:00:00", "29/02/2004 00:30:00"};
        QTest::newRow("no leap day in 2003")
            << QList<int>{3, 2, 28, 23, 30, 0} << 30 << QStringList{"01/03/2003 00:00:00"};
        QTest::newRow("30-day month") << QList<int>{5, 4, 30, 23, 0, 0} << 60 << QStringList{"01/05/2005 00:00:00"};
        QTest::newRow("10:58:30 at 5 minutes") << QList<int>{5, 3, 5, 10, 58, 30} << 5
                                               << QStringList{"05/03/2005 11:03:30", "05/03/2005 11:08:30",
                                                              "05/03/2005 11:13:30"};
        QTest::newRow("hourly from minute 0") << QList<int>{10, 3, 5, 22, 0, 0} << 60
                                              << QStringList{"05/03/2010 23:00:00", "06/03/2010 00:00:00",
                                                             "06/03/2010 01:00:00"};
        // A one-minute interval from minute 59 carries into the hour rather than showing minute
        // 60.
        QTest::newRow("1 minute never folds past 60")
            << QList<int>{5, 3, 5, 10, 59, 0} << 1 << QStringList{"05/03/2005 11:00:00", "05/03/2005 11:01:00"};
        QTest::newRow("15 minutes from an odd minute")
            << QList<int>{5, 3, 5, 10, 52, 0} << 15 << QStringList{"05/03/2005 11:07:00", "05/03/2005 11:22:00"};
        QTest::newRow("10 minutes across midnight")
            << QList<int>{9, 12, 31, 23, 55, 1} << 10 << QStringList{"01/01/2010 00:05:01"};
    }
    void timeStamps()
    {
        QFETCH(QList<int>, start);
        QFETCH(int, interval);
        QFETCH(QStringList, rows);
        const SampleTime s{start[0], start[1], start[2], start[3], start[4], start[5]};
        MonthLengths lengths;
        // Asks generateStamps for exactly as many stamps as the row expects, starting from a fresh
        // MonthLengths.
        const QList<SampleTime> stamps = generateStamps(s, interval, int(rows.size()), lengths);
        QStringList got;
        for (const SampleTime &st : stamps)
            got << st.dateText() + QLatin1Char(' ') + st.timeText();
        QCOMPARE(got, rows);
    }

    void rateCodesAndTexts()
    {
        // Codes 1 to 6 have texts. Codes 0 and 7 to 9 give an empty text, and intervalOfRateText
        // turns each text back into its minutes.
        const char *texts[] = {"", "CADA 1 MINUTO", "CADA 5 MINUTOS", "CADA 10 MINUTOS", "CADA 15 MINUTOS",
                               "CADA 30 MINUTOS", "CADA 60 MINUTOS", "", "", ""};
        const int minutes[] = {0, 1, 5, 10, 15, 30, 60, 0, 0, 0};
        for (int code = 0; code <= 9; ++code) {
            QCOMPARE(rateText(code), QString::fromLatin1(texts[code]));
            QCOMPARE(intervalOfRateText(rateText(code)), minutes[code]);
        }
        // The match is case-sensitive: the same words in lower case give 0.
        QCOMPARE(intervalOfRateText(QStringLiteral("cada 5 minutos")), 0);
    }

    void yearAndDayTexts()
    {
        // dateText adds 2000 to the year, so 5 becomes 2005.
        QCOMPARE((SampleTime{5, 3, 5, 0, 0, 0}.dateText()), QStringLiteral("05/03/2005"));
        QCOMPARE((SampleTime{10, 11, 15, 0, 0, 0}.dateText()), QStringLiteral("15/11/2010"));
        // The year is not limited to four digits: 100 becomes 20100. timeText likewise does not
        // fold hour 100.
        QCOMPARE(fourDigitYearText(100), QStringLiteral("20100"));
        QCOMPARE((SampleTime{0, 1, 1, 100, 5, 0}.timeText()), QStringLiteral("100:05:00"));
    }

    void monthOutsideRangeKeepsDaysOfMonth()
    {
        // update sets days from month and year. Month 4 gives 30.
        MonthLengths m;
        m.month = 4;
        m.update();
        QCOMPARE(m.days, 30);
        // Month 13 is out of range, so the 30 days from before are kept.
        m.month = 13;
        m.update();
        QCOMPARE(m.days, 30);
        m.month = 2;
        // Year 0 stands for 2000, which is a leap year, so February has 29 days.
        m.year = 0;
        m.update();
        QCOMPARE(m.days, 29);
    }

    void fewLinesStampNothingButFillTheBoxes()
    {
        // A header alone still fills the start and rate boxes, but no row gets a stamp.
        open(dumpOfLines({header()}));
        QCOMPARE(part<QLineEdit>(app.data, "startDateBox")->text(), QStringLiteral("31/12/2004"));
        QCOMPARE(part<QLineEdit>(app.data, "rateBox")->text(), QStringLiteral("CADA 5 MINUTOS"));
        QCOMPARE(cell(1, 1), QString());
    }

    // --- export ------------------------------------------------------------
    void exportHeading()
    {
        const QByteArray h = ::exportHeading();
        // The heading is 119 bytes of fixed-width column names. Its start, middle and end are
        // checked.
        QCOMPARE(h.size(), 119);
        QVERIFY(h.startsWith("FECHA        HORA     CH1   CH2   "));
        QVERIFY(h.contains("CH9   CH10   CH11  CH12  "));
        QVERIFY(h.endsWith("CH16  "));
    }

    void exportBytes_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<bool>("moveColumns");
        QTest::addColumn<QByteArray>("dataLines");
        QStringList groups(16, QStringLiteral("000000"));
        groups[0] = QStringLiteral("000012");
        groups[1] = QStringLiteral("001000");
        const QString r = record(groups);
        // The fourteen channels left at zero are each written as the value and two blanks.
        const QByteArray zeros = QByteArray("0  ").repeated(14);
        // One record shows no data row, so only the heading is written.
        QTest::newRow("n <= 3: heading only") << dumpOfLines({header(), r}) << false << QByteArray();
        // Two records give one shown row, and only that row is exported; the hidden row is not.
        // Each value is followed by two blanks and the line ends in CR LF.
        QTest::newRow("one row") << dumpOfLines({header(QStringLiteral(" 05/03/05 00:00:10  4")), r, r}) << false
                                 << "05/03/2005  10:15:00  12  256  " + zeros + "\r\n";
        // With rate code 0 there are no stamps, and four blanks stand where date and time would
        // be.
        QTest::newRow("no dates: four blanks first")
            << dumpOfLines({header(QStringLiteral(" 05/03/05 00:00:10  0")), r, r}) << false
            << "    12  256  " + zeros + "\r\n";
        // The columns are written in the order they stand in the grid, not in model order.
        QTest::newRow("moved columns follow the new order")
            << dumpOfLines({header(QStringLiteral(" 05/03/05 00:00:10  4")), r, r}) << true
            << "10:15:00  05/03/2005  12  256  " + zeros + "\r\n";
    }
    void exportBytes()
    {
        QFETCH(QString, buffer);
        QFETCH(bool, moveColumns);
        QFETCH(QByteArray, dataLines);
        open(buffer);
        if (moveColumns) {
            // moveColumn(2, 1) moves the time column in front of the date column in the grid's
            // shown order.
            part<StringGrid>(app.data, "grid")->moveColumn(2, 1); // drag "HORA:" before "FECHA:"
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(1, 0), QStringLiteral("HORA:"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.txt"));
        app.dialogs().answerFile(path);
        runGuarded([this] { app.data->onSaveClicked(); });
        QVERIFY(app.errors.isEmpty());
        // The expected file is the heading, an empty line, then the data lines, all ending in CR
        // LF.
        QCOMPARE(readFile(path), ::exportHeading() + "\r\n\r\n" + dataLines);
    }

    // A column's cells come in runs; one written over part of another
    // leaves the rest of the older showing, each cell at its own place.
    // Steps: "N first count" row numbers 1.. from `first`; "F first a,b"
    // those texts; "S row text" one cell; "C first last" emptied.
    void columnRunsKeepWhatIsNotWrittenOver_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("rows"); // rows 0 to 6
        // An N step numbers from 1 whatever its first row. Here it fills rows 1 to 5.
        QTest::newRow("a run") << QStringList{"N 1 5"} << "|1|2|3|4|5|";
        QTest::newRow("a shorter run over its start") << QStringList{"N 1 6", "F 1 x,y"} << "|x|y|3|4|5|6";
        QTest::newRow("a run over its end") << QStringList{"N 1 6", "F 5 x,y,z"} << "|1|2|3|4|x|y";
        QTest::newRow("one cell inside") << QStringList{"N 1 6", "S 3 z"} << "|1|2|z|4|5|6";
        QTest::newRow("emptied inside") << QStringList{"N 1 6", "C 2 4"} << "|1||||5|6";
        // a,b go to rows 1 and 2, and c,d to rows 3 and 4. Then N 2 2 writes 1 and 2 over rows 2
        // and 3. Rows 1 and 4 keep a and d.
        QTest::newRow("a run over several") << QStringList{"F 1 a,b", "F 3 c,d", "N 2 2"} << "|a|1|2|d||";
        // Clearing up to row 100 goes past the seven rows without error. Row 0, outside the
        // cleared range, keeps its heading.
        QTest::newRow("emptied past the end, the heading kept") << QStringList{"S 0 H", "N 1 3", "C 1 100"}
                                                                << "H||||||";
        QTest::newRow("the same cell twice") << QStringList{"S 2 a", "S 2 b", "S 2 b"} << "||b||||";
    }
    void columnRunsKeepWhatIsNotWrittenOver()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, rows);
        // A model with three columns and seven rows. Every step writes only to column 1.
        GridModel model(3);
        model.setGridRowCount(7);
        for (const QString &step : std::as_const(steps)) {
            const QStringList p = step.split(QLatin1Char(' '));
            const int first = p[1].toInt();
            if (p[0] == QLatin1String("N"))
                model.setColumn(1, first, p[2].toInt(), rowNumberTexts());
            else if (p[0] == QLatin1String("F"))
                model.setColumn(1, first, p[2].split(QLatin1Char(',')));
            else if (p[0] == QLatin1String("S"))
                model.setCell(1, first, p[2]);
            else
                model.clearCells(1, first, p[2].toInt());
        }
        QStringList shown;
        for (int r = 0; r <= 6; ++r)
            shown << model.cell(1, r);
        QCOMPARE(shown.join(QLatin1Char('|')), rows);
        // Columns 0 and 2 must stay empty after the steps.
        QCOMPARE(model.cell(0, 1), QString()); // other columns untouched
        QCOMPARE(model.cell(2, 1), QString());
    }

    // Ctrl+C: the selected rectangle as a spreadsheet pastes it, the
    // columns in the order they stand and their headings first.
    void copyCells_data()
    {
        QTest::addColumn<bool>("moveColumns");
        // Columns are counted in the current shown order, and rows in grid rows, so grid row r is
        // model row r - 1.
        QTest::addColumn<QRect>("selected"); // current column indices, grid rows
        QTest::addColumn<QString>("copied");
        // One cell copies as its heading line and then its value, each line ending in a newline.
        QTest::newRow("one cell") << false << QRect(QPoint(4, 2), QPoint(4, 2)) << "CH2\n256\n";
        // Values are separated by tabs. The rows are 15 minutes apart at rate code 4: 10:15:00 and
        // 10:30:00.
        QTest::newRow("a rectangle") << false << QRect(QPoint(1, 1), QPoint(4, 2))
                                     << "FECHA:\tHORA:\tCH1\tCH2\n05/03/2005\t10:15:00\t12\t256\n"
                                        "05/03/2005\t10:30:00\t12\t256\n";
        QTest::newRow("a dragged column order") << true << QRect(QPoint(1, 2), QPoint(3, 2))
                                                << "HORA:\tFECHA:\tCH1\n10:30:00\t05/03/2005\t12\n";
    }
    void copyCells()
    {
        QFETCH(bool, moveColumns);
        QFETCH(QRect, selected);
        QFETCH(QString, copied);
        QStringList groups(16, QStringLiteral("000000"));
        groups[0] = QStringLiteral("000012");
        groups[1] = QStringLiteral("001000");
        const QString r = record(groups);
        open(dumpOfLines({header(QStringLiteral(" 05/03/05 00:00:10  4")), r, r, r}));
        auto *grid = part<StringGrid>(app.data, "grid");
        if (moveColumns)
            grid->moveColumn(2, 1);
        // Column by column as they stand, as a drag over the cells selects.
        for (int c = selected.left(); c <= selected.right(); ++c) {
            // logicalColumn turns a shown position into the grid's logical column. Subtracting 1
            // gives the model column, which is what selects the right cells after a move.
            const int logical = grid->logicalColumn(c) - 1;
            grid->selectionModel()->select(QItemSelection(grid->model()->index(selected.top() - 1, logical),
                                                          grid->model()->index(selected.bottom() - 1, logical)),
                                           QItemSelectionModel::Select);
        }
        // The clipboard is emptied first, so text left by an earlier copy cannot match.
        QGuiApplication::clipboard()->clear();
        part<QAction>(app.data, "copyAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // With the keyboard alone: Tab leaves the grid, Ctrl+G saves, Ctrl+F
    // charts, Shift+F10 opens the grid's context menu.
    void keyboardReachesEverything()
    {
        QStringList groups(16, QStringLiteral("000000"));
        const QString r = record(groups);
        // The dump is set without open, so the window rebuilds it itself when shown.
        app.current->setDump(dumpOfLines({header(QStringLiteral(" 05/03/05 00:00:10  4")), r, r, r}));
        app.data->show();
        app.data->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.data));
        auto *grid = part<StringGrid>(app.data, "grid");
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        // Tab must move focus out of the grid rather than to the next cell, and Shift+Tab must
        // bring it back.
        QVERIFY(QApplication::focusWidget() != grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), grid);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.txt"));
        // The fixture answers the file question with this path, and Ctrl+G must write the file
        // there.
        app.dialogs().answerFile(path);
        QTest::keyClick(grid, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(QFileInfo::exists(path));
        // The chart opens over the data window, modal: closed once seen.
        QString charted;
        // Polls every 20 ms for the active modal window, records its object name and closes it.
        // This lets the Ctrl+F key press finish.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&charted] {
            if (QWidget *chart = QApplication::activeModalWidget()) {
                charted = chart->objectName();
                chart->close();
            }
        });
        poll.start();
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(charted, QStringLiteral("chartWindow"));
        poll.stop();

        QStringList offered;
        // A zero-delay timer set before the key press reads the menu's entries once it is the
        // active popup, then closes it.
        QTimer::singleShot(0, this, [&offered] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *a : menu->actions())
                    offered << a->text();
                menu->close();
            }
        });
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(!offered.isEmpty());
        QCOMPARE(offered.first(), QStringLiteral("Copiar"));
        app.data->close();
    }

    void overwriteAnsweredNoKeepsFile()
    {
        open(dumpOfLines({header(), recordOf(1), recordOf(1)}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.txt"));
        QVERIFY(writeFile(path, "first"));
        QStringList asked, startedFrom;
        // Records the name each file question starts from, and always answers with the same path.
        app.dialogs().file = [&](const FileQuestion &question) {
            startedFrom << question.suggestedName;
            return path;
        };
        app.dialogs().overwrite = [&asked](const QString &p) {
            asked << p;
            return false;
        };
        runGuarded([this] { app.data->onSaveClicked(); });
        // The file exists, so the overwrite question is asked once for that path. Answering no
        // leaves the old contents untouched.
        QCOMPARE(asked, QStringList{path});
        QCOMPARE(readFile(path), QByteArray("first"));
        app.dialogs().overwrite = [](const QString &) { return true; };
        runGuarded([this] { app.data->onSaveClicked(); });
        QVERIFY(readFile(path).startsWith("FECHA"));
        QVERIFY(app.errors.isEmpty());
        // The dialog starts from the name chosen the time before.
        QCOMPARE(startedFrom, (QStringList{QString(), path}));
    }

    void realDialogAddsTxtAndAsksBeforeOverwriting()
    {
        SKIP_WHERE_FILE_DIALOGS_ARE_NATIVE();
        QTemporaryDir home;
        // HOME is pointed at an empty temporary directory, so the save dialog opens there. The old
        // value is restored at the end.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        open(dumpOfLines({header(), recordOf(1), recordOf(1)}));
        // Answers each modal window in turn: the save dialog, then the question.
        QStringList seen;
        // Stays "none", so every overwrite question is answered with No.
        QString answerQuestion = QStringLiteral("none");
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *d = qobject_cast<QFileDialog *>(w)) {
                seen << QStringLiteral("dialog in ") + d->directory().absolutePath();
                // fileNameEdit is the name field of Qt's own dialog. "datos" is typed without an
                // extension.
                if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("datos"));
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            } else if (auto *m = qobject_cast<QMessageBox *>(w)) {
                seen << m->windowTitle() + QLatin1Char('|') + m->text();
                m->button(answerQuestion == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        poll.start();
        runGuarded([this] { app.data->onSaveClicked(); });
        const QString path = home.filePath(QStringLiteral("datos.txt"));
        QVERIFY(readFile(path).startsWith("FECHA"));
        // The first save asks only the file question, and datos.txt appears in HOME, so the
        // extension was added.
        QCOMPARE(seen, QStringList{QStringLiteral("dialog in ") + QDir(home.path()).absolutePath()});

        // The same name again: the question comes, and No keeps the file.
        QVERIFY(writeFile(path, "first"));
        seen.clear();
        runGuarded([this] { app.data->onSaveClicked(); });
        QCOMPARE(seen.size(), 2);
        // The existing file raises the question with this title and text. The No answer keeps
        // "first".
        QCOMPARE(seen.at(1), QStringLiteral("Confirm|El archivo existe, sobreescribo?"));
        QCOMPARE(readFile(path), QByteArray("first"));
        poll.stop();
        qputenv("HOME", oldHome);
        QVERIFY(app.errors.isEmpty());
    }

    void targetInMissingFolderShowsError()
    {
#ifdef Q_OS_WIN
        QSKIP("a root-relative path and its reason are Linux's");
#endif
        open(dumpOfLines({header(), recordOf(1), recordOf(1)}));
        app.dialogs().answerFile(QStringLiteral("/nonexistent-folder/datos.txt"));
        runGuarded([this] { app.data->onSaveClicked(); });
        // The message the export has always shown, then the file and the reason.
        QCOMPARE(app.errors, QStringList{QStringLiteral("Invalid filename.\nNo se pudo escribir \"/nonexistent-folder/datos.txt\": "
                                                        "la carpeta o el archivo no existen.")});
    }

#ifndef Q_OS_WIN // a file size limit (setrlimit)
    void fullDiskLeavesOldFileIntact()
    {
        // Four hundred records make an export well past the 4096-byte limit.
        QStringList many{header()};
        for (int i = 0; i < 400; ++i)
            many << recordOf(i);
        open(dumpOfLines(many));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.txt"));
        QVERIFY(writeFile(path, "old contents"));
        app.dialogs().answerFile(path);
        // Every write past 4 KiB fails, as on a full disk.
        {
            // The limit is held only inside this block, around the save.
            FileSizeLimit limit(4096);
            runGuarded([this] { app.data->onSaveClicked(); });
        }
        QCOMPARE(app.errors.size(), 1);
        QCOMPARE(readFile(path), QByteArray("old contents"));
        // One error is reported, the old file keeps its contents, and no other file is left behind
        // in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("datos.txt")});
    }
#endif
};

// QTEST_MAIN creates a full QApplication, which the widgets, dialogs and clipboard in these tests
// need.
QTEST_MAIN(TestDataWindow)
#include "tst_datawindow.moc"
