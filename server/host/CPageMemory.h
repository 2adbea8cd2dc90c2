#pragma once

#include <QtGlobal>

class QJSEngine;

// What the page threads hold between pages. A page thread keeps its
// script engine's heap and the allocator's free memory for the next page,
// which reuses them without asking the kernel again; once the process has
// grown well past its steady size (a burst of heavy pages), every page
// thread, after its next page, collects its engine's garbage and the
// allocator gives its free memory back, so a server's resident size comes
// back near its steady state.
class CPageMemory
{
public:
    CPageMemory() = delete;

    // The growth over the steady size that makes the threads give back.
    static constexpr qint64 kGrowthKiB = 64 * 1024;

    // Called on a page thread after each of its pages, with its engine.
    static void AfterPage(QJSEngine* engine);

    // Whether a process of `residentKiB` is to give back, its steady size
    // being `steadyKiB` (0: not known yet).
    static bool Grown(qint64 residentKiB, qint64 steadyKiB) { return steadyKiB > 0 && residentKiB > steadyKiB + kGrowthKiB; }

    // The process's resident size.
    static qint64 ResidentKiB();
};
