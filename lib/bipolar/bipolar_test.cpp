// The bipolar pieces of the memory programs: 16-bit wrap-around, the bidirectional memory's learning and
// recall passes, and the detector that stops a recall going round in circles.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "bipolar/bam_speicher.h"
#include "bipolar/sechzehn_bit.h"
#include "bipolar/wiederholung.h"

namespace {

TEST(SechzehnBit, ProdukteUndSummenBehaltenDieUnterenBits) {
  EXPECT_EQ(plus16(20000, 20000), -25536);
  EXPECT_EQ(plus16(-20000, -20000), 25536);
  EXPECT_EQ(mal16(200, 100), 20000);
  EXPECT_EQ(mal16(300, 300), 24464);  // 90000 - 65536
  EXPECT_EQ(mal16(-32768, -1), -32768);
  EXPECT_EQ(plus16(32767, 1), -32768);
}

TEST(Bam, AbrufDesGespeichertenPaares) {
  Bam<10> bam;
  bam.n = 3;
  bam.m = 2;
  const std::int16_t x[] = {0, 1, -1, 1}, y[] = {0, 1, -1};
  std::copy(x, x + 4, bam.x);
  std::copy(y, y + 3, bam.y);
  bam_lernen(bam);
  EXPECT_EQ(bam.w[2][1], -1);
  EXPECT_EQ(bam.w[3][2], -1);
  // From the inverse of x the inverse of y comes back.
  for (int i = 1; i <= 3; ++i) bam.x[i] = -x[i];
  for (int j = 1; j <= 2; ++j) bam.y[j] = -1;
  EXPECT_TRUE(vorwaerts(bam));
  rueckwaerts(bam);
  EXPECT_EQ(bam.y[1], -1);
  EXPECT_EQ(bam.y[2], 1);
  EXPECT_EQ(bam.x[2], 1);
  EXPECT_FALSE(vorwaerts(bam));
}

TEST(Bam, AbrufEndetNachHoechstensHundertDurchlaeufen) {
  // Random 16-bit weights over 99 x 99 units: under wrap-around the states would take some 2^49
  // passes to repeat. The recall stops at the bound, with its message; every seed here runs into it.
  for (unsigned saat : {1u, 2u, 3u}) {
    auto bam = std::make_unique<Bam<100>>();
    std::mt19937 zufall(saat);
    bam->n = bam->m = 99;
    for (int i = 1; i <= 99; ++i) {
      bam->x[i] = zufall() % 2 ? 1 : -1;
      for (int j = 1; j <= 99; ++j) bam->w[i][j] = static_cast<std::int16_t>(zufall());
    }
    long durchlaeufe = 0;
    testing::internal::CaptureStdout();
    bam_abruf(
        *bam, [&] { ++durchlaeufe; }, [] {});
    const std::string ausgabe = testing::internal::GetCapturedStdout();
    EXPECT_EQ(durchlaeufe, kHoechsteDurchlaeufe) << saat;
    EXPECT_EQ(ausgabe, kGrenzeMeldung) << saat;
  }
}

TEST(Bam, StrgCHaeltDenAbrufNachDemDurchlaufAn) {
  // Zero weights change nothing, so the recall ends after its second pass; Ctrl-C in the first stops
  // it there, with the message, and SIGINT has its default again afterwards.
  Bam<10> bam;
  bam.n = bam.m = 3;
  long durchlaeufe = 0;
  testing::internal::CaptureStdout();
  bam_abruf(
      bam, [&] { ++durchlaeufe; }, [] { raise(SIGINT); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nAbgebrochen mit Strg-C nach 1 Durchlauf.\n");
  EXPECT_EQ(durchlaeufe, 1);
  struct sigaction danach = {};
  sigaction(SIGINT, nullptr, &danach);
  EXPECT_EQ(danach.sa_handler, SIG_DFL);
}

TEST(Wiederholung, FindetJedenKreisUndMeldetNieFalsch) {
  // A sequence that runs straight for `vorlauf` steps and then cycles with period `periode`.
  for (int vorlauf : {0, 1, 5, 33}) {
    for (int periode : {1, 2, 3, 7, 64, 100}) {
      Wiederholung<1> w;
      long gefunden = 0;
      for (long schritt = 1; schritt <= 10000 && gefunden == 0; ++schritt) {
        std::int16_t zustand =
            static_cast<std::int16_t>(schritt <= vorlauf ? -schritt : (schritt - vorlauf - 1) % periode);
        if (w.schon_gesehen(schritt, &zustand, 1)) gefunden = schritt;
      }
      ASSERT_GT(gefunden, vorlauf + periode) << vorlauf << " " << periode;
      EXPECT_LE(gefunden, 2 * (vorlauf + periode) + periode) << vorlauf << " " << periode;
    }
  }
  Wiederholung<1> w;
  for (long schritt = 1; schritt <= 30000; ++schritt) {
    std::int16_t zustand = static_cast<std::int16_t>(schritt);
    ASSERT_FALSE(w.schon_gesehen(schritt, &zustand, 1));
  }
}

}  // namespace
