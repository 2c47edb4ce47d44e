/*
 * Captures the call stack as readable text and stores it in the exception as it is constructed.
 * currentBacktrace collects at most 64 return addresses, has them turned into symbol lines and
 * passes each to demangleFrame, which hands back unchanged a line it cannot take apart.
 */
#include "platform/RuntimeException.h"

#include <QStringList>

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

namespace lumicord {

namespace {

// "binary(mangled+0x12) [0x...]" becomes "binary: demangled+0x12 [0x...]".
QString demangleFrame(const char *frame)
{
    const std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    // "app(+0x12)" has no name between the bracket and the plus: open is 3, plus is 4, and 4 <= 3
    // + 1 leaves the line as it is.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return QString::fromLocal8Bit(frame);
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled)
        return QString::fromLocal8Bit(frame);
    return QString::fromLocal8Bit(text.substr(0, open).c_str()) + QStringLiteral(": ")
        + QString::fromLocal8Bit(demangled.get()) + QString::fromLocal8Bit(text.substr(plus).c_str());
}

} // namespace

QString currentBacktrace(int skip)
{
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    // The symbol lines lie in one malloc block together with the array, so freeing the array frees
    // them too; they must not be freed singly.
    std::unique_ptr<char *, void (*)(void *)> symbols(::backtrace_symbols(frames, count), std::free);
    QStringList lines;
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < count; ++i)
        lines << (symbols ? demangleFrame(symbols.get()[i]) : QStringLiteral("??"));
    return lines.join(QLatin1Char('\n'));
}

// Skip 1 starts the loop at frame 2, past currentBacktrace and this constructor.
RuntimeException::RuntimeException(const QString &message)
    : mMessage(message)
    , mBacktrace(currentBacktrace(1))
    , mWhat(message.toStdString())
{
}

} // namespace lumicord
