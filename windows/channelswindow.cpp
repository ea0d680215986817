// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/channelswindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The choices in the order shown, with the settings file's words for them.
const char *const kConversionWords[] = {"ninguna", "lm35", "lineal"};
} // namespace

ChannelsWindow::ChannelsWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("channelsWindow"));
    setWindowTitle(QStringLiteral("Canales"));
    auto *grid = new QGridLayout;
    const QStringList headings{QStringLiteral("Canal"), QStringLiteral("Nombre"), QStringLiteral("Conversión"),
                               QStringLiteral("Ganancia"), QStringLiteral("Desplazamiento"), QStringLiteral("Unidad")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headings.at(c)), this), 0, c);
    for (int k = 1; k <= kChannelCount; ++k) {
        Row &r = m_rows[size_t(k - 1)];
        r.name = new QLineEdit(this);
        r.name->setMaxLength(kChannelNameLimit);
        r.conversion = new QComboBox(this);
        r.conversion->addItems({QStringLiteral("Sin convertir"), QStringLiteral("LM35 (10 mV/°C)"), QStringLiteral("Lineal")});
        r.gain = new QLineEdit(this);
        r.offset = new QLineEdit(this);
        r.unit = new QLineEdit(this);
        const QString n = QString::number(k);
        r.name->setObjectName(QStringLiteral("name") + n);
        r.conversion->setObjectName(QStringLiteral("conversion") + n);
        r.gain->setObjectName(QStringLiteral("gain") + n);
        r.offset->setObjectName(QStringLiteral("offset") + n);
        r.unit->setObjectName(QStringLiteral("unit") + n);
        grid->addWidget(new QLabel(n, this), k, 0);
        grid->addWidget(r.name, k, 1);
        grid->addWidget(r.conversion, k, 2);
        grid->addWidget(r.gain, k, 3);
        grid->addWidget(r.offset, k, 4);
        grid->addWidget(r.unit, k, 5);
        connect(r.conversion, &QComboBox::currentIndexChanged, this, [this, k] { showConversion(k); });
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nombre de cada canal y conversión de su lectura (mV) a la unidad "
                                                "del sensor conectado."),
                                 this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    showSettings(defaultChannelSettings());
}

void ChannelsWindow::showConversion(int channel)
{
    // Gain, offset and unit belong to the linear conversion alone.
    const Row &r = m_rows[size_t(channel - 1)];
    const bool linear = r.conversion->currentIndex() == 2;
    for (QLineEdit *e : {r.gain, r.offset, r.unit})
        e->setEnabled(linear);
}

void ChannelsWindow::showSettings(const ChannelSettings &channels)
{
    for (int k = 1; k <= kChannelCount; ++k) {
        const Row &r = m_rows[size_t(k - 1)];
        const ChannelFields f = fieldsOf(channels[size_t(k - 1)]);
        r.name->setText(f.name);
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (f.conversion == QLatin1String(kConversionWords[i]))
                index = i;
        r.conversion->setCurrentIndex(index);
        r.gain->setText(f.gain.isEmpty() ? QStringLiteral("1") : f.gain);
        r.offset->setText(f.offset.isEmpty() ? QStringLiteral("0") : f.offset);
        r.unit->setText(f.unit);
        showConversion(k);
    }
}

ChannelSettings ChannelsWindow::settings(QStringList *problems) const
{
    ChannelSettings channels;
    for (int k = 1; k <= kChannelCount; ++k) {
        const Row &r = m_rows[size_t(k - 1)];
        ChannelFields f;
        f.name = r.name->text();
        f.conversion = QLatin1String(kConversionWords[qBound(0, r.conversion->currentIndex(), 2)]);
        f.gain = r.gain->text();
        f.offset = r.offset->text();
        f.unit = r.unit->text();
        channels[size_t(k - 1)] = channelSettingOf(k, f, problems);
    }
    return channels;
}
