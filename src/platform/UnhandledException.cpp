/*
 * Turns the exception in flight into a plain description and hands it to one handler kept for the
 * whole process, or prints it when none is set. The description is made by rethrowing inside
 * describeCurrentException, so an exception must be current: a bare throw without one ends the
 * program.
 */
#include "platform/UnhandledException.h"

#include "platform/RuntimeException.h"

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace lumicord {

namespace {

UnhandledExceptionHandler &installedHandler()
{
    // Made at first use, so it can be set even while other globals are still being constructed.
    static UnhandledExceptionHandler handler;
    return handler;
}

QString demangledTypeName(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(type.name());
}

UnhandledException describeCurrentException()
{
    // RuntimeException derives from std::exception and must be caught first, or its own backtrace
    // from the point of raising would be lost.
    try {
        throw;
    } catch (const RuntimeException &e) {
        return {e.typeName(), e.message(), e.backtrace()};
    } catch (const std::exception &e) {
        // Skip 2 leaves out this function and reportCurrentException.
        return {demangledTypeName(typeid(e)), QString::fromLocal8Bit(e.what()), currentBacktrace(2)};
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        return {type ? demangledTypeName(*type) : QStringLiteral("unknown"), QString(), currentBacktrace(2)};
    }
}

} // namespace

UnhandledExceptionHandler setUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    // A moved-from std::function has no specified content; the assignment below settles it.
    UnhandledExceptionHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

void reportCurrentException()
{
    const UnhandledException info = describeCurrentException();
    if (installedHandler()) {
        installedHandler()(info);
        return;
    }
    std::fprintf(stderr, "Unhandled exception %s: %s\n%s\n", qPrintable(info.typeName), qPrintable(info.message),
                 qPrintable(info.backtrace));
}

} // namespace lumicord
