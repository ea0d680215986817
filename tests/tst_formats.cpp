// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/formats.h"
#include "core/inifile.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Data-driven checks of the core text formats, INI editing and strict conversions, run without an
// application object; init reapplies the application formats before each test function.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    // A settings file edited in place: only the edited keys' lines change,
    // and QSettings reads back what was set. Edits: "key\tvalue", or "key"
    // alone to remove it.
    void settingsFileEdits_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QByteArray>("expected");
        // The shared file mixes spaced and unspaced assignments, a comment line and a blank line,
        // so each row can show which of them survive untouched.
        const QByteArray file = "[a]\nx = 1\n; nota\n\n[b]\ny=2\n";
        // Only the value after the equals sign is replaced; the spaces around the sign stay as
        // written.
        QTest::newRow("a value, spacing kept") << file << QStringList{"a/x\t5"} << QByteArray("[a]\nx = 5\n; nota\n\n[b]\ny=2\n");
        QTest::newRow("a key removed") << file << QStringList{"b/y"} << QByteArray("[a]\nx = 1\n; nota\n\n[b]\n");
        QTest::newRow("removing an absent key changes nothing") << file << QStringList{"b/z"} << file;
        // The new key lands straight after x, ahead of the comment and the blank line, not at the
        // very end of section a.
        QTest::newRow("a new key after its section's last key")
            << file << QStringList{"a/z\t3"} << QByteArray("[a]\nx = 1\nz=3\n; nota\n\n[b]\ny=2\n");
        // Only the first segment becomes the section name; the rest stays in the key, with the
        // backslash QSettings uses for subkeys, and the new section follows a blank line.
        QTest::newRow("a new section at the end") << file << QStringList{"c/1/w\t4"}
                                                  << QByteArray("[a]\nx = 1\n; nota\n\n[b]\ny=2\n\n[c]\n1\\w=4\n");
        // A key with no slash goes to a General section, which is where QSettings looks for keys
        // outside any group.
        QTest::newRow("a key outside any group") << file << QStringList{"v\t7"}
                                                 << QByteArray("[a]\nx = 1\n; nota\n\n[b]\ny=2\n\n[General]\nv=7\n");
        // A value containing a comma is quoted in the file, and QSettings still reads back the
        // unquoted text.
        QTest::newRow("a value QSettings quotes")
            << file << QStringList{"a/x\tsonda, horno"} << QByteArray("[a]\nx = \"sonda, horno\"\n; nota\n\n[b]\ny=2\n");
        // Every line for the key is rewritten, so neither duplicate keeps the old value, whichever
        // one a reader takes.
        QTest::newRow("a key written twice: both") << QByteArray("[a]\nx=1\nx=2\n") << QStringList{"a/x\t3"}
                                                   << QByteArray("[a]\nx=3\nx=3\n");
        // With a byte-order mark the file counts as UTF-8: the mark stays and ñ is written as its
        // two UTF-8 bytes.
        QTest::newRow("a byte-order mark kept") << QByteArray("\xEF\xBB\xBF[a]\nx=1\n") << QStringList{"a/x\tñ"}
                                                << QByteArray("\xEF\xBB\xBF[a]\nx=\xC3\xB1\n");
        // The byte 0xF1 on its own is not valid UTF-8, so the file is kept in Latin-1 and ó is
        // written as the single byte 0xF3.
        QTest::newRow("Latin-1 stays Latin-1") << QByteArray("[a]\nx=\xF1\n") << QStringList{"a/x\tpresión"}
                                               << QByteArray("[a]\nx=presi\xF3n\n");
        // An empty file gets the section header and the key, with no leading blank line.
        QTest::newRow("an empty file") << QByteArray() << QStringList{"a/x\t1"} << QByteArray("[a]\nx=1\n");
    }
    void settingsFileEdits()
    {
        QFETCH(QByteArray, original);
        QFETCH(QStringList, edits);
        QFETCH(QByteArray, expected);
        QList<SettingEdit> list;
        for (const QString &e : std::as_const(edits)) {
            // Without a tab, indexOf gives -1, left(-1) keeps the whole string as the key, and the
            // value is nullopt, which asks for removal; for example "b/y" removes y from section
            // b.
            const qsizetype tab = e.indexOf(QLatin1Char('\t'));
            list.append({e.left(tab), tab < 0 ? std::nullopt : std::optional<QString>(e.mid(tab + 1))});
        }
        // The bytes are compared first, and then the same text is read back through QSettings to
        // check that it parses as intended.
        const QByteArray edited = editIniText(original, list);
        QCOMPARE(edited, expected);
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("f.conf")));
        // The text passes through iniTextAsUtf8 before QSettings reads it, so the Latin-1 row's ó
        // is expected back as ó. Comparing the written count with the size catches a short write.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(iniTextAsUtf8(edited)) == iniTextAsUtf8(edited).size());
        out.close();
        const QSettings read(out.fileName(), QSettings::IniFormat);
        for (const SettingEdit &e : std::as_const(list)) {
            // A removal edit expects the key to be absent, including b/z, which was never there; a
            // setting edit expects the key present with exactly the string given.
            QCOMPARE(read.contains(e.key), e.value.has_value());
            if (e.value)
                QCOMPARE(read.value(e.key).toString(), *e.value);
        }
    }

    // A grid's reading text back to the reading: what reopening an export reads.
    void readingOfGridText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reading"); // -1: not a reading
        QTest::newRow("plain") << "4095" << 4095;
        // The mantissa is multiplied by ten to the exponent: 6,554 × 10^4 = 65540. Comma and point
        // are both accepted.
        QTest::newRow("exponent, comma") << "6,554E4" << 65540;
        QTest::newRow("exponent, point") << "6.554E4" << 65540;
        QTest::newRow("exponent, no decimals") << "1E4" << 10000;
        // 2,567 × 10^5 = 256700, with three decimals, which is the most a mantissa may carry here.
        QTest::newRow("both parts 999") << "2,567E5" << 256700;
        QTest::newRow("no mantissa") << "E4" << -1;
        // A fourth decimal is refused, even though 6,5545 × 10^4 is the whole number 65545.
        QTest::newRow("four decimals") << "6,5545E4" << -1;
        QTest::newRow("decimal without exponent") << "12,5" << -1;
        // 9 × 10^99 cannot be a reading and gives -1 rather than a clamped value.
        QTest::newRow("too large") << "9E99" << -1;
        QTest::newRow("sign") << "-5" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void readingOfGridText()
    {
        QFETCH(QString, text);
        QFETCH(int, reading);
        QCOMPARE(readingOfText(text), reading);
        // Only the comma rows are compared with readingText; the point and plain spellings are
        // checked for reading alone.
        if (reading >= 0 && text.contains(QLatin1Char(',')))
            QCOMPARE(readingText(reading), text); // the grid writes it back the same
    }

    // formatPicture and formatGeneral are expected to give a decimal comma, and the separator test
    // changes shared settings, so the formats are reapplied before each test function.
    void init() { applyApplicationFormats(); }

    void picture_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Zeros in the pattern force digits, so 5 becomes 05, while the # positions add nothing.
        QTest::newRow("channel below ten") << 5.0 << "##00" << "05";
        QTest::newRow("channel zero") << 0.0 << "##00" << "00";
        // The pattern sets a minimum, not a width: 4095 and 25599 print in full.
        QTest::newRow("channel four digits") << 4095.0 << "##00" << "4095";
        QTest::newRow("channel beyond 12 bits") << 25599.0 << "##00" << "25599";
        QTest::newRow("battery half") << 76.5 << "##0.0" << "76,5";
        QTest::newRow("battery whole") << 50.0 << "##0.0" << "50,0";
        QTest::newRow("thermometer negative") << -10.0 << "##0.0" << "-10,0";
        QTest::newRow("thermometer big") << 1500.0 << "##0.0" << "1500,0";
        QTest::newRow("scale label") << 45.0 << "##0" << "45";
        QTest::newRow("scale label zero") << 0.0 << "##0" << "0";
        // 2.25 goes to 2,3, away from zero, where round-half-to-even would give 2,2.
        QTest::newRow("half away from zero") << 2.25 << "0.0" << "2,3";
        QTest::newRow("negative half away") << -2.25 << "0.0" << "-2,3";
        // -0.04 rounds to zero and prints without a minus sign.
        QTest::newRow("negative rounds to zero") << -0.04 << "0.0" << "0,0";
        QTest::newRow("optional decimals trimmed") << 1.5 << "0.##" << "1,5";
        // # decimals drop trailing zeros, and the comma goes too once no decimals are left.
        QTest::newRow("optional decimals all zero") << 3.0 << "0.##" << "3";
        QTest::newRow("decimal zeros kept") << 0.05 << "0.000" << "0,050";
        // A # before the point prints no zero, so 0.5 shows as ,5.
        QTest::newRow("no whole digit") << 0.5 << "#.0" << ",5";
        // 1.5e20 is above the 64-bit integer range, yet every whole digit is written out, with no
        // exponent.
        QTest::newRow("beyond whole numbers") << 1.5e20 << "0.0" << "150000000000000000000,0";
        QTest::newRow("not a number") << qQNaN() << "0.0" << "nan";
    }
    void picture()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formatPicture(value, pattern), expected);
    }

    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("full memory") << 2000.0 << "2000";
        // 7.03125 is 7 + 1/32 and -31/32 is -0.96875, both exact in binary, so these rows test the
        // digits printed rather than rounding.
        QTest::newRow("fraction") << 7.03125 << "7,03125";
        QTest::newRow("negative fraction") << -31.0 / 32.0 << "-0,96875";
        QTest::newRow("one") << 1.0 << "1";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatGeneral(value), expected);
    }

    void dateAndTimeFollowRegionalSeparators_data()
    {
        QTest::addColumn<QChar>("dateSeparator");
        QTest::addColumn<QChar>("timeSeparator");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("slash colon") << QChar('/') << QChar(':') << "03/02/2008" << "09:05:07";
        QTest::newRow("hyphen dot") << QChar('-') << QChar('.') << "03-02-2008" << "09.05.07";
    }
    void dateAndTimeFollowRegionalSeparators()
    {
        QFETCH(QChar, dateSeparator);
        QFETCH(QChar, timeSeparator);
        // formatSettings() hands out the shared settings, so these assignments change what
        // formatDate and formatTime use next.
        formatSettings().dateSeparator = dateSeparator;
        formatSettings().timeSeparator = timeSeparator;
        QFETCH(QString, date);
        QFETCH(QString, time);
        // The day comes first: 3 February 2008 shows as 03/02/2008, with every field two digits
        // wide.
        QCOMPARE(formatDate(QDate(2008, 2, 3)), date);
        QCOMPARE(formatTime(QTime(9, 5, 7)), time);
        // These lines restore the separators only for a passing row; a failing QCOMPARE returns
        // before they run.
        formatSettings().dateSeparator = QLatin1Char('/');
        formatSettings().timeSeparator = QLatin1Char(':');
    }

    void errorBoxAddsFullStopAfterLetters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The rows show the rule: a stop is added when the last character sorts above '.', so the
        // letter e and the digit 5 get one, while ')' and '.' do not.
        QTest::newRow("letter") << "'A' is not a valid integer value" << "'A' is not a valid integer value.";
        QTest::newRow("quote sorts before dot") << "Unable to open com port (error code: 2)"
                                                << "Unable to open com port (error code: 2)";
        QTest::newRow("already a stop") << "Disk full." << "Disk full.";
        QTest::newRow("digit sorts after dot") << "I/O error 5" << "I/O error 5.";
    }
    void errorBoxAddsFullStopAfterLetters()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    void strictDigitConversion()
    {
        // digitValue gives an Outcome that converts to false on failure and carries a problem
        // whose message quotes the character.
        QCOMPARE(*digitValue(QLatin1Char('7')), 7);
        const Outcome<int> z = digitValue(QLatin1Char('Z'));
        QVERIFY(!z);
        QCOMPARE(z.problem().message, QStringLiteral("'Z' is not a valid integer value"));
    }

    // The chart's conversion of grid text, with "," as the decimal separator.
    void strictRealConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole reading") << "4095" << true << 4095.0;
        QTest::newRow("leading zeros") << "05" << true << 5.0;
        QTest::newRow("blanks around") << "  12 " << true << 12.0;
        QTest::newRow("decimal comma") << "1,5" << true << 1.5;
        QTest::newRow("sign and exponent") << "-2,5E2" << true << -250.0;
        // A trailing comma after digits is accepted as 7, but a comma alone is not, so at least
        // one digit is required.
        QTest::newRow("comma alone after digits") << "7," << true << 7.0;
        QTest::newRow("empty cell") << "" << false << 0.0;
        // Only the comma is a decimal separator here, so 1.5 is refused, as are the date and time
        // columns.
        QTest::newRow("decimal point") << "1.5" << false << 0.0;
        QTest::newRow("date column") << "05/11/2007" << false << 0.0;
        QTest::newRow("time column") << "14:30:05" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("exponent without digits") << "1E" << false << 0.0;
        // Infinity, hexadecimal and 1E999, which overflows a double, are all refused rather than
        // converted.
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
        QTest::newRow("too large") << "1E999" << false << 0.0;
    }
    void strictRealConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const Outcome<double> got = realValue(text);
        QCOMPARE(got.ok(), valid);
        if (valid)
            QCOMPARE(*got, value);
        else
            QCOMPARE(got.problem().message, QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
};

// QTEST_APPLESS_MAIN builds no application object, so these functions are checked without any
// widgets.
QTEST_APPLESS_MAIN(TestFormats)
#include "tst_formats.moc"
