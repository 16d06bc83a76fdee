// The handover between the learning thread and its helper: every order reaches the helper with the
// data stored before it, every result comes back, and both sides also wake from sleep. Run under
// ThreadSanitizer by the threads workflow, which reports any access the handover does not order.
#include "backprop/uebergabe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Plain data handed over as the learning core hands over weights and an error.
struct Daten {
  int eingabe = 0;
  long ergebnis = 0;
};

// `auftraege` orders; the helper computes 3 * eingabe + 1. A pause of `warten_helfer` before each
// result, or of `warten_lerner` before each order, lets the other side fall asleep.
void austauschen(int auftraege, std::chrono::microseconds warten_helfer,
                 std::chrono::microseconds warten_lerner) {
  Uebergabe uebergabe;
  Daten daten;
  std::thread helfer([&] {
    for (int erledigt = 0;;) {
      const int auftrag = uebergabe.annehmen(erledigt);
      if (auftrag == Uebergabe::kSchluss) return;
      std::this_thread::sleep_for(warten_helfer);
      daten.ergebnis = 3L * daten.eingabe + 1;
      erledigt = auftrag;
      uebergabe.melden(auftrag);
    }
  });
  for (int k = 1; k <= auftraege; ++k) {
    std::this_thread::sleep_for(warten_lerner);
    daten.eingabe = k * 7;
    const int auftrag = uebergabe.erteilen();
    ASSERT_EQ(auftrag, k);
    uebergabe.abwarten(auftrag);
    ASSERT_EQ(daten.ergebnis, 21L * k + 1) << "order " << k;
  }
  uebergabe.schliessen();
  helfer.join();
}

TEST(Uebergabe, VieleAuftraegeOhnePause) { austauschen(20000, {}, {}); }

TEST(Uebergabe, LernerSchlaeftEinWennDerHelferLangeRechnet) {
  austauschen(4, std::chrono::milliseconds(5), {});
}

TEST(Uebergabe, HelferSchlaeftEinWennKeinAuftragKommt) { austauschen(4, {}, std::chrono::milliseconds(5)); }

TEST(Uebergabe, SchlussWeckt) {
  // A helper asleep, with no order ever given, ends when told to.
  Uebergabe uebergabe;
  int gesehen = 0;
  std::thread helfer([&] { gesehen = uebergabe.annehmen(0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  uebergabe.schliessen();
  helfer.join();
  EXPECT_EQ(gesehen, Uebergabe::kSchluss);
}

}  // namespace
