// The colouring's palette as colour-blind students see it. Each colour is
// passed through the simulation of protanopia, deuteranopia and tritanopia
// of Machado, Oliveira and Fernandes ("A Physiologically-based Model for
// Simulation of Color Vision Deficiency", IEEE TVCG 2009; the matrices of
// severity 1.0, applied to linear RGB), then compared in CIELAB (sRGB, D65
// white) with the CIE 1976 difference ΔE*ab, and with CIEDE2000 as well.
// Contrast on white is the WCAG 2 ratio of relative luminances. Every pair
// of the ten colours a line can show (the nine categories and the black of
// plain text) must differ by 10 or more in each vision, and every colour must
// read on white at 4.5:1 or more.

#include "Paleta68k.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using Rgb = std::array<double, 3>;
using Matriz = std::array<Rgb, 3>;
struct Lab {
  double L, a, b;
};

constexpr double kPi = 3.14159265358979323846;

// Machado et al. 2009, severity 1.0.
constexpr Matriz kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matriz kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matriz kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};
constexpr Matriz kIdentidad{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Lineal(int canal) {
  const double c = canal / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb LinealDe(std::uint32_t rgb) {
  return {Lineal(static_cast<int>((rgb >> 16) & 0xFF)), Lineal(static_cast<int>((rgb >> 8) & 0xFF)),
          Lineal(static_cast<int>(rgb & 0xFF))};
}

Rgb Simular(const Rgb& c, const Matriz& m) {
  Rgb r{};
  for (int i = 0; i < 3; ++i)
    r[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
  return r;
}

Lab LabDe(const Rgb& c) {
  const double X = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
  const double Y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double Z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE76(const Lab& p, const Lab& q) { return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b); }

double Grados(double rad) { return rad * 180.0 / kPi; }
double Radianes(double g) { return g * kPi / 180.0; }

// CIEDE2000 as Sharma, Wu and Dalal state it (Color Res. Appl. 30, 2005).
double DeltaE00(const Lab& p, const Lab& q) {
  const double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b);
  const double Cm7 = std::pow((C1 + C2) / 2, 7);
  const double G = 0.5 * (1 - std::sqrt(Cm7 / (Cm7 + std::pow(25.0, 7))));
  const double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
  const double C1p = std::hypot(a1, p.b), C2p = std::hypot(a2, q.b);
  const auto tono = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = Grados(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = tono(p.b, a1), h2 = tono(q.b, a2);
  const double dL = q.L - p.L, dC = C2p - C1p;
  double dh = 0;
  if (C1p * C2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Radianes(dh / 2));
  const double Lm = (p.L + q.L) / 2, Cpm = (C1p + C2p) / 2;
  double hm = h1 + h2;
  if (C1p * C2p != 0) {
    if (std::abs(h1 - h2) <= 180)
      hm = (h1 + h2) / 2;
    else
      hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double T = 1 - 0.17 * std::cos(Radianes(hm - 30)) + 0.24 * std::cos(Radianes(2 * hm)) +
                   0.32 * std::cos(Radianes(3 * hm + 6)) - 0.20 * std::cos(Radianes(4 * hm - 63));
  const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  const double Cpm7 = std::pow(Cpm, 7);
  const double Rc = 2 * std::sqrt(Cpm7 / (Cpm7 + std::pow(25.0, 7)));
  const double Sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
  const double Sc = 1 + 0.045 * Cpm, Sh = 1 + 0.015 * Cpm * T;
  const double Rt = -std::sin(Radianes(2 * dTheta)) * Rc;
  const double l = dL / Sl, c = dC / Sc, h = dH / Sh;
  return std::sqrt(l * l + c * c + h * h + Rt * c * h);
}

double Contraste(std::uint32_t rgb) {
  const Rgb c = LinealDe(rgb);
  const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  return (1.0 + 0.05) / (y + 0.05);
}

struct Vision {
  const char* nombre;
  const Matriz* matriz;
};
constexpr Vision kVisiones[] = {{"normal", &kIdentidad},
                                {"protanopia", &kProtanopia},
                                {"deuteranopia", &kDeuteranopia},
                                {"tritanopia", &kTritanopia}};

struct Color {
  const char* nombre;
  Paleta68k::Estilo estilo;
};
constexpr Color kColores[] = {
    {"texto", Paleta68k::kTexto},           {"comentario", Paleta68k::kComentario},
    {"etiqueta", Paleta68k::kEtiqueta},     {"instruccion", Paleta68k::kInstruccion},
    {"directiva", Paleta68k::kDirectiva},   {"macro", Paleta68k::kMacro},
    {"registro", Paleta68k::kRegistro},     {"inmediato", Paleta68k::kInmediato},
    {"numero", Paleta68k::kNumero},         {"cadena", Paleta68k::kCadena},
};

Lab Visto(std::uint32_t rgb, const Matriz& m) { return LabDe(Simular(LinealDe(rgb), m)); }

}  // namespace

// The difference formula against the published test pairs of Sharma et al.
TEST(Paleta, CiedeDosMilDaLosParesPublicados) {
  struct Par {
    Lab p, q;
    double esperado;
  };
  const Par pares[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
      {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
  };
  for (const Par& par : pares) {
    EXPECT_NEAR(DeltaE00(par.p, par.q), par.esperado, 1e-4);
    EXPECT_NEAR(DeltaE00(par.q, par.p), par.esperado, 1e-4);
  }
}

// The simulation keeps greys grey (each matrix's rows add up to one), and
// sees the two colours students could not tell apart as nearly the same,
// about 2 apart under deuteranopia, as they were reported.
TEST(Paleta, LaSimulacionVeLoQueVieronLosAlumnos) {
  for (const Vision& v : kVisiones) {
    for (std::uint32_t gris : {0xFFFFFFu, 0x808080u, 0x000000u}) {
      const Lab a = LabDe(LinealDe(gris)), b = Visto(gris, *v.matriz);
      EXPECT_LT(DeltaE76(a, b), 0.5) << v.nombre;
    }
  }
  const double antes = DeltaE76(Visto(0xA85400, kDeuteranopia), Visto(0x8A6A00, kDeuteranopia));
  EXPECT_GT(antes, 1.5);
  EXPECT_LT(antes, 3.0);
  // In normal vision the same pair was far enough apart.
  EXPECT_GT(DeltaE76(Visto(0xA85400, kIdentidad), Visto(0x8A6A00, kIdentidad)), 10);
}

TEST(Paleta, CadaParSeDistingueEnCadaVision) {
  for (const Vision& v : kVisiones) {
    for (size_t i = 0; i < std::size(kColores); ++i) {
      for (size_t j = i + 1; j < std::size(kColores); ++j) {
        const Lab a = Visto(kColores[i].estilo.rgb, *v.matriz), b = Visto(kColores[j].estilo.rgb, *v.matriz);
        const std::string par = std::string(kColores[i].nombre) + " / " + kColores[j].nombre + " en " + v.nombre;
        EXPECT_GE(DeltaE76(a, b), 10.0) << par;
        EXPECT_GE(DeltaE00(a, b), 10.0) << par;
      }
    }
  }
}

TEST(Paleta, CadaColorSeLeeSobreBlanco) {
  for (const Color& c : kColores) EXPECT_GE(Contraste(c.estilo.rgb), 4.5) << c.nombre;
  // The ratio itself: black on white is 21:1, white on white 1:1.
  EXPECT_NEAR(Contraste(0x000000), 21.0, 1e-9);
  EXPECT_NEAR(Contraste(0xFFFFFF), 1.0, 1e-9);
}

TEST(Paleta, ComentariosEnCursivaYEtiquetasEnNegrita) {
  EXPECT_TRUE(Paleta68k::kComentario.cursiva);
  EXPECT_TRUE(Paleta68k::kEtiqueta.negrita);
  // Plain text carries neither.
  EXPECT_FALSE(Paleta68k::kTexto.cursiva || Paleta68k::kTexto.negrita);
}
