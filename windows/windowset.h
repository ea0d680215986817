#pragma once
// The application's eight windows, created once in start-up order and wired
// to the logger link and to each other's requests. No window knows another.

#include <QObject>

#include <memory>

class AboutWindow;
class ChartWindow;
class ClockWindow;
class DataWindow;
class HelpWindow;
class LoggerLink;
class MainWindow;
class RateWindow;
class ThermometerWindow;

class WindowSet : public QObject {
    Q_OBJECT
public:
    explicit WindowSet(LoggerLink &link, QObject *parent = nullptr);
    ~WindowSet() override;

    MainWindow *mainWindow() const { return m_main.get(); }
    AboutWindow *aboutWindow() const { return m_about.get(); }
    HelpWindow *helpWindow() const { return m_help.get(); }
    DataWindow *dataWindow() const { return m_data.get(); }
    ChartWindow *chartWindow() const { return m_chart.get(); }
    RateWindow *rateWindow() const { return m_rate.get(); }
    ClockWindow *clockWindow() const { return m_clock.get(); }
    ThermometerWindow *thermometerWindow() const { return m_thermometers.get(); }

private:
    void wire();
    void openChart();

    LoggerLink &m_link;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<DataWindow> m_data;
    std::unique_ptr<ChartWindow> m_chart;
    std::unique_ptr<RateWindow> m_rate;
    std::unique_ptr<ClockWindow> m_clock;
    std::unique_ptr<ThermometerWindow> m_thermometers;
};
