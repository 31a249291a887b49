#pragma once
// A search-edit delay: every trigger() restarts the timer; the action runs
// once the user has stopped typing for the interval. The action runs guarded
// (errors go to ui::messages()).
#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

class Debounce : public QObject {
    Q_OBJECT
public:
    Debounce(int intervalMs, std::function<void()> action, QObject* parent = nullptr);
    void setInterval(int ms) { timer_.setInterval(ms); }
    int interval() const { return timer_.interval(); }
    bool pending() const { return timer_.isActive(); }

public slots:
    void trigger();
    // Runs a pending action now.
    void flush();
    void cancel() { timer_.stop(); }

private:
    void fire();
    QTimer timer_;
    std::function<void()> action_;
};

} // namespace ui
