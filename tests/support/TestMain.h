#pragma once

// Entry points for test executables: a private HOME is set up before the application object
// exists, and windows are created offscreen.

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#if __has_include(<QGuiApplication>)
#include <QGuiApplication>
#endif
#if __has_include(<QApplication>)
#include <QApplication>
#endif

#define LUMICORD_TEST_MAIN_WITH(AppClass, TestClass)                                                 \
    int main(int argc, char **argv)                                                                  \
    {                                                                                                \
        lumicord::test::TestEnvironment environment;                                                 \
        AppClass app(argc, argv);                                                                    \
        TestClass test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                      \
    }

/// A test that needs no GUI at all.
#define LUMICORD_TEST_MAIN_CORE(TestClass) LUMICORD_TEST_MAIN_WITH(QCoreApplication, TestClass)
/// A test that paints (QImage, fonts, pixmaps) but makes no widget.
#define LUMICORD_TEST_MAIN_GUI(TestClass) LUMICORD_TEST_MAIN_WITH(QGuiApplication, TestClass)
/// A test that makes widgets; they live offscreen.
#define LUMICORD_TEST_MAIN_WIDGETS(TestClass) LUMICORD_TEST_MAIN_WITH(QApplication, TestClass)
