// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/portsetupdialog.h"

#include "session/session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {
// Fills a combo box whose items carry their int value as item data, then selects the item whose
// data equals `current`; when none matches, the first item is shown, so a baud rate of 250000
// would preset to 110.
QComboBox *choices(QWidget *parent, const char *name, const QList<QPair<QString, int>> &items, int current)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const auto &item : items)
        c->addItem(item.first, item.second);
    const int index = c->findData(current);
    // findData gives -1 when nothing matches; index 0 keeps the box from showing no selection.
    c->setCurrentIndex(index < 0 ? 0 : index);
    return c;
}
} // namespace

PortSetupDialog::PortSetupDialog(const PortSettings &s, const QStringList &systemPorts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ComSetupDialog"));
    setWindowTitle(QStringLiteral("Configuración del puerto"));

    port = new QComboBox(this);
    port->setObjectName(QStringLiteral("port"));
    port->setEditable(true); // any device path: a USB adapter, a pseudo-terminal
    // The configured port goes first when the system does not list it, so a name set earlier, or
    // an adapter now unplugged, still shows and is kept on OK.
    QStringList names = systemPorts;
    if (!names.contains(s.portName))
        names.prepend(s.portName);
    port->addItems(names);
    port->setCurrentText(s.portName);

    // Each speed's text and data are the same number, so settings() reads the rate back from the
    // item data and never parses the text.
    QList<QPair<QString, int>> speeds;
    for (int b : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200})
        speeds.append({QString::number(b), b});
    // Each enum value is stored as the item's int data; settings() casts it back, so the lists
    // here and the casts there must use the same enums.
    speed = choices(this, "speed", speeds, s.baudRate);
    dataBits = choices(this, "dataBits",
                       {{QStringLiteral("5"), PortSettings::Data5},
                        {QStringLiteral("6"), PortSettings::Data6},
                        {QStringLiteral("7"), PortSettings::Data7},
                        {QStringLiteral("8"), PortSettings::Data8}},
                       s.dataBits);
    parity = choices(this, "parity",
                     {{QStringLiteral("Ninguna"), PortSettings::NoParity},
                      {QStringLiteral("Impar"), PortSettings::OddParity},
                      {QStringLiteral("Par"), PortSettings::EvenParity},
                      {QStringLiteral("Marca"), PortSettings::MarkParity},
                      {QStringLiteral("Espacio"), PortSettings::SpaceParity}},
                     s.parity);
    stopBits = choices(this, "stopBits",
                       {{QStringLiteral("1"), PortSettings::OneStop},
                        {QStringLiteral("1,5"), PortSettings::OneAndHalfStop},
                        {QStringLiteral("2"), PortSettings::TwoStop}},
                       s.stopBits);
    flowControl = choices(this, "flowControl",
                          {{QStringLiteral("Ninguno"), PortSettings::NoFlowControl},
                           {QStringLiteral("Hardware (RTS/CTS)"), PortSettings::HardwareControl},
                           {QStringLiteral("Software (XON/XOFF)"), PortSettings::SoftwareControl}},
                          s.flowControl);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Puerto:"), port);
    form->addRow(QStringLiteral("Velocidad:"), speed);
    form->addRow(QStringLiteral("Bits de datos:"), dataBits);
    form->addRow(QStringLiteral("Paridad:"), parity);
    form->addRow(QStringLiteral("Bits de parada:"), stopBits);
    form->addRow(QStringLiteral("Control de flujo:"), flowControl);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PortSettings PortSetupDialog::settings() const
{
    PortSettings s;
    // The port comes from the editable text, not an item, so a typed path is taken as well;
    // surrounding spaces are dropped.
    s.portName = port->currentText().trimmed();
    s.baudRate = speed->currentData().toInt();
    s.dataBits = PortSettings::DataBits(dataBits->currentData().toInt());
    s.parity = PortSettings::Parity(parity->currentData().toInt());
    s.stopBits = PortSettings::StopBits(stopBits->currentData().toInt());
    s.flowControl = PortSettings::FlowControl(flowControl->currentData().toInt());
    return s;
}

// The dialog lives on the stack and is gone on return; on Cancel or close `settings` is left
// exactly as passed in.
bool PortSetupDialog::edit(PortSettings &settings, const QStringList &systemPorts, QWidget *parent)
{
    PortSetupDialog dialog(settings, systemPorts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}
