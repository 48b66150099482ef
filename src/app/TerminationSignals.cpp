#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = { -1, -1 };
bool Requested = false;
constexpr int Signals[] = { SIGTERM, SIGINT, SIGHUP };

// The event loop takes up a signal at once unless the main thread is held
// up (by a plug-in load the start waits for); then the alarm ends the
// process as the signal itself would have.
constexpr unsigned AnswerSeconds = 5;

// Only async-signal-safe work here: one byte into the pipe, and the alarm.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[0], &byte, 1);
    ::alarm(AnswerSeconds);
}

} // namespace

void QuitOnTerminationSignals()
{
    if (SignalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0)
        return;
    auto* notifier
        = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        ::alarm(0);
        char bytes[16];
        while (::read(SignalPipe[1], bytes, sizeof bytes) > 0) { }
        Requested = true;
        QCoreApplication::quit();
    });

    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int sig : Signals)
        ::sigaction(sig, &action, nullptr);
    ::signal(SIGALRM, SIG_DFL);
}

bool TerminationRequested()
{
    return Requested;
}

void EndAtOnceOnTerminationSignals()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : Signals)
        ::sigaction(sig, &action, nullptr);
}
