// The handover between the thread that learns and its helper, which computes the error of one cycle
// beside the corrections of the next. Orders are numbered 1, 2, ...: the learning side hands over an
// order after it has stored what the helper needs, and the helper reports it done after it has stored
// its result. Release and acquire on the two counters make those stores visible to the other side.
//
// A wait first spins for about a millisecond, with the processor's pause hint, since the other side is
// usually almost done; then it sleeps in the kernel until the other side's store wakes it. The helper
// lives only while `lernen` runs, so no thread waits while the menu waits for the user.
#pragma once

#include <atomic>
#include <chrono>

class Uebergabe {
 public:
  static constexpr int kSchluss = -1;  // the order that ends the helper

  // The learning side: hands over the next order and gives its number.
  int erteilen() {
    const int auftrag = auftrag_.load(std::memory_order_relaxed) + 1;  // only this side writes it
    auftrag_.store(auftrag, std::memory_order_release);
    auftrag_.notify_one();
    return auftrag;
  }
  // The learning side: waits until the helper has reported `auftrag`, the last order handed over.
  void abwarten(int auftrag) { warten_auf_anderes(erledigt_, auftrag - 1); }
  // The learning side: tells the helper to end.
  void schliessen() {
    auftrag_.store(kSchluss, std::memory_order_release);
    auftrag_.notify_one();
  }

  // The helper: waits for the order after `erledigt`, the last one it reported; kSchluss to end.
  int annehmen(int erledigt) { return warten_auf_anderes(auftrag_, erledigt); }
  // The helper: reports `auftrag` done.
  void melden(int auftrag) {
    erledigt_.store(auftrag, std::memory_order_release);
    erledigt_.notify_one();
  }

 private:
  static void pausieren() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // Waits until `zahl` differs from `alt` and gives its new value.
  static int warten_auf_anderes(const std::atomic<int>& zahl, int alt) {
    constexpr int kRundenJeBlick = 64;  // spin rounds between two looks at the clock
    const auto frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    do {
      for (int runde = 0; runde < kRundenJeBlick; ++runde) {
        const int jetzt = zahl.load(std::memory_order_acquire);
        if (jetzt != alt) return jetzt;
        pausieren();
      }
    } while (std::chrono::steady_clock::now() < frist);
    for (;;) {
      zahl.wait(alt, std::memory_order_acquire);
      const int jetzt = zahl.load(std::memory_order_acquire);
      if (jetzt != alt) return jetzt;
    }
  }

  alignas(64) std::atomic<int> auftrag_{0};   // the last order handed over
  alignas(64) std::atomic<int> erledigt_{0};  // the last order reported done
};
