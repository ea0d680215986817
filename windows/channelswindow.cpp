// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/channelswindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

namespace {
// The choices in the order shown, with the settings file's words for them.
const char *const kConversionWords[] = {"ninguna", "lm35", "lineal", "termopar"};
// Four choices. Their indices must match the order of the combo box's items, so index 2 is
// "lineal" and 3 is "termopar".
constexpr int kConversionCount = int(std::size(kConversionWords));
constexpr int kLinearIndex = 2;
constexpr int kThermocoupleIndex = 3;
} // namespace

// Grid row 0 holds the twelve headings, and row k holds channel k. Column 0 is the number, columns
// 1 to 7 are the per-channel fields, and columns 8 to 11 are the four alarm fields.
ChannelsWindow::ChannelsWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("channelsWindow"));
    setWindowTitle(QStringLiteral("Canales"));
    auto *grid = new QGridLayout;
    const QStringList headings{QStringLiteral("Canal"), QStringLiteral("Nombre"), QStringLiteral("Conversión"),
                               QStringLiteral("Ganancia"), QStringLiteral("Desplazamiento"), QStringLiteral("Unidad"),
                               QStringLiteral("Tipo"), QStringLiteral("Unión fría"), QStringLiteral("Alarma alta"),
                               QStringLiteral("Alarma baja"), QStringLiteral("Histéresis"), QStringLiteral("Abierto")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headings.at(c)), this), 0, c);
    for (int k = 1; k <= kChannelCount; ++k) {
        // Channels count from 1; m_rows is indexed from 0.
        Row &r = m_rows[size_t(k - 1)];
        r.name = new QLineEdit(this);
        r.name->setMaxLength(kChannelNameLimit);
        // However many columns follow, a default name stays whole.
        r.name->setMinimumWidth(r.name->fontMetrics().horizontalAdvance(QStringLiteral("CANAL16 (horno)")));
        r.conversion = new QComboBox(this);
        // These four captions must stay in the order of kConversionWords, since the combo index is
        // what is mapped to the file's word.
        r.conversion->addItems({QStringLiteral("Sin convertir"), QStringLiteral("LM35 (10 mV/°C)"), QStringLiteral("Lineal"),
                                QStringLiteral("Termopar")});
        r.gain = new QLineEdit(this);
        r.offset = new QLineEdit(this);
        r.unit = new QLineEdit(this);
        r.thermocouple = new QComboBox(this);
        // Each item's text is a type's letter. showSettings finds the type by this text, and
        // settings() reads it back.
        for (ThermocoupleType t : kThermocoupleTypes)
            r.thermocouple->addItem(QString(QLatin1Char(thermocoupleLetter(t))));
        r.coldJunction = new QLineEdit(this);
        r.coldJunction->setToolTip(QStringLiteral("Temperatura de los bornes en °C, o \"canalN\": el valor del canal N en °C"));
        r.alarmHigh = new QLineEdit(this);
        r.alarmLow = new QLineEdit(this);
        r.hysteresis = new QLineEdit(this);
        r.openReading = new QLineEdit(this);
        r.alarmHigh->setToolTip(QStringLiteral("En alarma por encima de este valor, en la unidad del canal"));
        r.alarmLow->setToolTip(QStringLiteral("En alarma por debajo de este valor, en la unidad del canal"));
        r.hysteresis->setToolTip(QStringLiteral("Cuánto ha de volver el valor dentro del límite para salir de la alarma "
                                                "(0,5 si se deja vacío)"));
        r.openReading->setToolTip(QStringLiteral("Lectura (mV) desde la que la entrada cuenta como termopar abierto"));
        // The placeholder is not text: an empty field still gives settings() an empty string.
        r.hysteresis->setPlaceholderText(QStringLiteral("0,5"));
        // Object names carry the channel number, e.g. "gain3" for channel 3.
        const QString n = QString::number(k);
        r.name->setObjectName(QStringLiteral("name") + n);
        r.conversion->setObjectName(QStringLiteral("conversion") + n);
        r.gain->setObjectName(QStringLiteral("gain") + n);
        r.offset->setObjectName(QStringLiteral("offset") + n);
        r.unit->setObjectName(QStringLiteral("unit") + n);
        r.thermocouple->setObjectName(QStringLiteral("thermocouple") + n);
        r.coldJunction->setObjectName(QStringLiteral("coldJunction") + n);
        r.alarmHigh->setObjectName(QStringLiteral("alarmHigh") + n);
        r.alarmLow->setObjectName(QStringLiteral("alarmLow") + n);
        r.hysteresis->setObjectName(QStringLiteral("hysteresis") + n);
        r.openReading->setObjectName(QStringLiteral("openReading") + n);
        grid->addWidget(new QLabel(n, this), k, 0);
        grid->addWidget(r.name, k, 1);
        grid->addWidget(r.conversion, k, 2);
        grid->addWidget(r.gain, k, 3);
        grid->addWidget(r.offset, k, 4);
        grid->addWidget(r.unit, k, 5);
        grid->addWidget(r.thermocouple, k, 6);
        grid->addWidget(r.coldJunction, k, 7);
        // The four alarm fields take columns 8 to 11, each at most 80 pixels wide.
        int column = 8;
        for (QLineEdit *e : {r.alarmHigh, r.alarmLow, r.hysteresis, r.openReading}) {
            e->setMaximumWidth(80);
            grid->addWidget(e, k, column++);
        }
        // Connected after the items are added, so filling the box does not call showConversion.
        // The lambda keeps its own k, so each box refreshes only its own row.
        connect(r.conversion, &QComboBox::currentIndexChanged, this, [this, k] { showConversion(k); });
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nombre de cada canal y conversión de su lectura (mV) a la unidad "
                                                "del sensor conectado.\nTermopar: ganancia en µV por unidad de lectura, "
                                                "desplazamiento en µV, unión fría en °C o \"canalN\"; da °C."),
                                 this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Filling from the defaults also sets every row's enabled fields through showConversion.
    showSettings(defaultChannelSettings());
}

void ChannelsWindow::showConversion(int channel)
{
    // Gain and offset belong to the linear conversion and the thermocouple,
    // the unit to the linear alone, the type and junction to thermocouples.
    const Row &r = m_rows[size_t(channel - 1)];
    // The first two choices, "Sin convertir" and LM35, leave gain, offset, unit, type and junction
    // all disabled.
    const bool linear = r.conversion->currentIndex() == kLinearIndex;
    const bool thermocouple = r.conversion->currentIndex() == kThermocoupleIndex;
    for (QLineEdit *e : {r.gain, r.offset})
        e->setEnabled(linear || thermocouple);
    r.unit->setEnabled(linear);
    r.thermocouple->setEnabled(thermocouple);
    r.coldJunction->setEnabled(thermocouple);
}

void ChannelsWindow::showSettings(const ChannelSettings &channels)
{
    for (int k = 1; k <= kChannelCount; ++k) {
        const Row &r = m_rows[size_t(k - 1)];
        const ChannelFields f = fieldsOf(channels[size_t(k - 1)]);
        r.name->setText(f.name);
        // An empty or unknown conversion word leaves index 0, "ninguna".
        int index = 0;
        for (int i = 0; i < kConversionCount; ++i)
            if (f.conversion == QLatin1String(kConversionWords[i]))
                index = i;
        // Setting an index equal to the current one emits no signal, which is why showConversion
        // is called directly at the end of the row.
        r.conversion->setCurrentIndex(index);
        // An empty gain is shown as 1, an empty offset as 0, and an empty cold junction as 0.
        r.gain->setText(f.gain.isEmpty() ? QStringLiteral("1") : f.gain);
        r.offset->setText(f.offset.isEmpty() ? QStringLiteral("0") : f.offset);
        r.unit->setText(f.unit);
        // An exact match on the type's letter; a type not in the list selects K instead.
        const int type = r.thermocouple->findText(f.thermocouple);
        r.thermocouple->setCurrentIndex(type >= 0 ? type : r.thermocouple->findText(QStringLiteral("K")));
        r.coldJunction->setText(f.coldJunction.isEmpty() ? QStringLiteral("0") : f.coldJunction);
        r.alarmHigh->setText(f.alarmHigh);
        r.alarmLow->setText(f.alarmLow);
        r.hysteresis->setText(f.hysteresis);
        r.openReading->setText(f.openReading);
        // The decimals have no field. They are kept here so settings() hands them back unchanged.
        m_decimals[size_t(k - 1)] = f.decimals;
        showConversion(k);
    }
}

ChannelSettings ChannelsWindow::settings(QList<Problem> *problems) const
{
    std::array<ChannelFields, kChannelCount> fields;
    for (int k = 1; k <= kChannelCount; ++k) {
        const Row &r = m_rows[size_t(k - 1)];
        ChannelFields &f = fields[size_t(k - 1)];
        f.name = r.name->text();
        // qBound turns an index of -1 (no item chosen) into 0, "ninguna".
        f.conversion = QLatin1String(kConversionWords[qBound(0, r.conversion->currentIndex(), kConversionCount - 1)]);
        f.gain = r.gain->text();
        f.offset = r.offset->text();
        f.unit = r.unit->text();
        f.thermocouple = r.thermocouple->currentText();
        f.coldJunction = r.coldJunction->text();
        f.alarmHigh = r.alarmHigh->text();
        f.alarmLow = r.alarmLow->text();
        f.hysteresis = r.hysteresis->text();
        f.openReading = r.openReading->text();
        f.decimals = m_decimals[size_t(k - 1)]; // set in the file only
    }
    // The raw texts are checked and turned into settings in one place; each field it rejects adds
    // to problems.
    return channelSettingsOf(fields, problems);
}
