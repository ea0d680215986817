// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/thermocouple.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace {
// One piece of a piecewise polynomial: valid up to `upTo` (°C for the
// forward function, mV for the inverse), coefficients from the constant up.
struct Piece {
    // Pieces are searched in order, so each one covers from the previous piece's upTo, exclusive,
    // up to its own, inclusive; the lists must be in ascending upTo.
    double upTo;
    std::initializer_list<double> c;
};

// One row per type, reached by the enum's value in functionsOf, so the rows of kFunctions must
// stay in the enum's order (B, E, J, K, N, R, S, T). forward and inverse are the temperature
// ranges of the two functions; the piece lists hold their polynomials.
struct Functions {
    char letter;
    CelsiusRange forward;
    CelsiusRange inverse;
    std::initializer_list<Piece> forwardPieces;
    std::initializer_list<Piece> inversePieces;
};

// NIST ITS-90 thermocouple database: reference functions and inverse
// functions, as published (Monograph 175).
const Functions kFunctions[] = {
    {'B', {0, 1820}, {250, 1820},
     {{630.615, {0.0, -0.246508183460E-03, 0.590404211710E-05, -0.132579316360E-08, 0.156682919010E-11,
                 -0.169445292400E-14, 0.629903470940E-18}},
      {1820, {-0.389381686210E+01, 0.285717474700E-01, -0.848851047850E-04, 0.157852801640E-06,
              -0.168353448640E-09, 0.111097940130E-12, -0.445154310330E-16, 0.989756408210E-20,
              -0.937913302890E-24}}},
     {{2.431, {9.8423321E+01, 6.9971500E+02, -8.4765304E+02, 1.0052644E+03, -8.3345952E+02, 4.5508542E+02,
               -1.5523037E+02, 2.9886750E+01, -2.4742860E+00}},
      {13.820, {2.1315071E+02, 2.8510504E+02, -5.2742887E+01, 9.9160804E+00, -1.2965303E+00, 1.1195870E-01,
                -6.0625199E-03, 1.8661696E-04, -2.4878585E-06}}}},
    {'E', {-270, 1000}, {-200, 1000},
     {{0, {0.0, 0.586655087080E-01, 0.454109771240E-04, -0.779980486860E-06, -0.258001608430E-07,
           -0.594525830570E-09, -0.932140586670E-11, -0.102876055340E-12, -0.803701236210E-15,
           -0.439794973910E-17, -0.164147763550E-19, -0.396736195160E-22, -0.558273287210E-25,
           -0.346578420130E-28}},
      {1000, {0.0, 0.586655087100E-01, 0.450322755820E-04, 0.289084072120E-07, -0.330568966520E-09,
              0.650244032700E-12, -0.191974955040E-15, -0.125366004970E-17, 0.214892175690E-20,
              -0.143880417820E-23, 0.359608994810E-27}}},
     {{0, {0.0, 1.6977288E+01, -4.3514970E-01, -1.5859697E-01, -9.2502871E-02, -2.6084314E-02, -4.1360199E-03,
           -3.4034030E-04, -1.1564890E-05}},
      {76.373, {0.0, 1.7057035E+01, -2.3301759E-01, 6.5435585E-03, -7.3562749E-05, -1.7896001E-06,
                8.4036165E-08, -1.3735879E-09, 1.0629823E-11, -3.2447087E-14}}}},
    {'J', {-210, 1200}, {-210, 1200},
     {{760, {0.0, 0.503811878150E-01, 0.304758369300E-04, -0.856810657200E-07, 0.132281952950E-09,
             -0.170529583370E-12, 0.209480906970E-15, -0.125383953360E-18, 0.156317256970E-22}},
      {1200, {0.296456256810E+03, -0.149761277860E+01, 0.317871039240E-02, -0.318476867010E-05,
              0.157208190040E-08, -0.306913690560E-12}}},
     {{0, {0.0, 1.9528268E+01, -1.2286185E+00, -1.0752178E+00, -5.9086933E-01, -1.7256713E-01, -2.8131513E-02,
           -2.3963370E-03, -8.3823321E-05}},
      {42.919, {0.0, 1.978425E+01, -2.001204E-01, 1.036969E-02, -2.549687E-04, 3.585153E-06, -5.344285E-08,
                5.099890E-10}},
      {69.553, {-3.11358187E+03, 3.00543684E+02, -9.94773230E+00, 1.70276630E-01, -1.43033468E-03,
                4.73886084E-06}}}},
    {'K', {-270, 1372}, {-200, 1372},
     {{0, {0.0, 0.394501280250E-01, 0.236223735980E-04, -0.328589067840E-06, -0.499048287770E-08,
           -0.675090591730E-10, -0.574103274280E-12, -0.310888728940E-14, -0.104516093650E-16,
           -0.198892668780E-19, -0.163226974860E-22}},
      {1372, {-0.176004136860E-01, 0.389212049750E-01, 0.185587700320E-04, -0.994575928740E-07,
              0.318409457190E-09, -0.560728448890E-12, 0.560750590590E-15, -0.320207200030E-18,
              0.971511471520E-22, -0.121047212750E-25}}},
     {{0, {0.0, 2.5173462E+01, -1.1662878E+00, -1.0833638E+00, -8.9773540E-01, -3.7342377E-01, -8.6632643E-02,
           -1.0450598E-02, -5.1920577E-04}},
      {20.644, {0.0, 2.508355E+01, 7.860106E-02, -2.503131E-01, 8.315270E-02, -1.228034E-02, 9.804036E-04,
                -4.413030E-05, 1.057734E-06, -1.052755E-08}},
      {54.886, {-1.318058E+02, 4.830222E+01, -1.646031E+00, 5.464731E-02, -9.650715E-04, 8.802193E-06,
                -3.110810E-08}}}},
    {'N', {-270, 1300}, {-200, 1300},
     {{0, {0.0, 0.261591059620E-01, 0.109574842280E-04, -0.938411115540E-07, -0.464120397590E-10,
           -0.263033577160E-11, -0.226534380030E-13, -0.760893007910E-16, -0.934196678350E-19}},
      {1300, {0.0, 0.259293946010E-01, 0.157101418800E-04, 0.438256272370E-07, -0.252611697940E-09,
              0.643118193390E-12, -0.100634715190E-14, 0.997453389920E-18, -0.608632456070E-21,
              0.208492293390E-24, -0.306821961510E-28}}},
     {{0, {0.0, 3.8436847E+01, 1.1010485E+00, 5.2229312E+00, 7.2060525E+00, 5.8488586E+00, 2.7754916E+00,
           7.7075166E-01, 1.1582665E-01, 7.3138868E-03}},
      {20.613, {0.0, 3.86896E+01, -1.08267E+00, 4.70205E-02, -2.12169E-06, -1.17272E-04, 5.39280E-06,
                -7.98156E-08}},
      {47.513, {1.972485E+01, 3.300943E+01, -3.915159E-01, 9.855391E-03, -1.274371E-04, 7.767022E-07}}}},
    {'R', {-50, 1768.1}, {-50, 1768.1},
     {{1064.18, {0.0, 0.528961729765E-02, 0.139166589782E-04, -0.238855693017E-07, 0.356916001063E-10,
                 -0.462347666298E-13, 0.500777441034E-16, -0.373105886191E-19, 0.157716482367E-22,
                 -0.281038625251E-26}},
      {1664.5, {0.295157925316E+01, -0.252061251332E-02, 0.159564501865E-04, -0.764085947576E-08,
                0.205305291024E-11, -0.293359668173E-15}},
      {1768.1, {0.152232118209E+03, -0.268819888545E+00, 0.171280280471E-03, -0.345895706453E-07,
                -0.934633971046E-14}}},
     // The second and third published pieces overlap (11.361 to 13.228 mV):
     // the third, of the smaller error, is used there.
     {{1.923, {0.0, 1.8891380E+02, -9.3835290E+01, 1.3068619E+02, -2.2703580E+02, 3.5145659E+02, -3.8953900E+02,
               2.8239471E+02, -1.2607281E+02, 3.1353611E+01, -3.3187769E+00}},
      {11.361, {1.334584505E+01, 1.472644573E+02, -1.844024844E+01, 4.031129726E+00, -6.249428360E-01,
                6.468412046E-02, -4.458750426E-03, 1.994710149E-04, -5.313401790E-06, 6.481976217E-08}},
      {19.739, {-8.199599416E+01, 1.553962042E+02, -8.342197663E+00, 4.279433549E-01, -1.191577910E-02,
                1.492290091E-04}},
      {21.103, {3.406177836E+04, -7.023729171E+03, 5.582903813E+02, -1.952394635E+01, 2.560740231E-01}}}},
    {'S', {-50, 1768.1}, {-50, 1768.1},
     {{1064.18, {0.0, 0.540313308631E-02, 0.125934289740E-04, -0.232477968689E-07, 0.322028823036E-10,
                 -0.331465196389E-13, 0.255744251786E-16, -0.125068871393E-19, 0.271443176145E-23}},
      {1664.5, {0.132900444085E+01, 0.334509311344E-02, 0.654805192818E-05, -0.164856259209E-08,
                0.129989605174E-13}},
      {1768.1, {0.146628232636E+03, -0.258430516752E+00, 0.163693574641E-03, -0.330439046987E-07,
                -0.943223690612E-14}}},
     {{1.874, {0.0, 1.84949460E+02, -8.00504062E+01, 1.02237430E+02, -1.52248592E+02, 1.88821343E+02,
               -1.59085941E+02, 8.23027880E+01, -2.34181944E+01, 2.79786260E+00}},
      {10.332, {1.291507177E+01, 1.466298863E+02, -1.534713402E+01, 3.145945973E+00, -4.163257839E-01,
                3.187963771E-02, -1.291637500E-03, 2.183475087E-05, -1.447379511E-07, 8.211272125E-09}},
      {17.536, {-8.087801117E+01, 1.621573104E+02, -8.536869453E+00, 4.719686976E-01, -1.441693666E-02,
                2.081618890E-04}},
      {18.693, {5.333875126E+04, -1.235892298E+04, 1.092657613E+03, -4.265693686E+01, 6.247205420E-01}}}},
    {'T', {-270, 400}, {-200, 400},
     {{0, {0.0, 0.387481063640E-01, 0.441944343470E-04, 0.118443231050E-06, 0.200329735540E-07,
           0.901380195590E-09, 0.226511565930E-10, 0.360711542050E-12, 0.384939398830E-14,
           0.282135219250E-16, 0.142515947790E-18, 0.487686622860E-21, 0.107955392700E-23,
           0.139450270620E-26, 0.797951539270E-30}},
      {400, {0.0, 0.387481063640E-01, 0.332922278800E-04, 0.206182434040E-06, -0.218822568460E-08,
             0.109968809280E-10, -0.308157587720E-13, 0.454791352900E-16, -0.275129016730E-19}}},
     {{0, {0.0, 2.5949192E+01, -2.1316967E-01, 7.9018692E-01, 4.2527777E-01, 1.3304473E-01, 2.0241446E-02,
           1.2668171E-03}},
      {20.872, {0.0, 2.592800E+01, -7.602961E-01, 4.637791E-02, -2.165394E-03, 6.048144E-05, -7.293422E-07}}}},
};

// Type K's forward function above 0 °C adds a0 exp(a1 (t - a2)^2).
constexpr double kA0 = 0.118597600000E+00, kA1 = -0.118343200000E-03, kA2 = 0.126968600000E+03;

// Indexes the table directly by the enum's underlying value, with no search and no bounds check.
const Functions &functionsOf(ThermocoupleType type)
{
    return kFunctions[int(type)];
}

// The first piece whose upper bound is at or above x. A boundary value takes the lower piece: 0 °C
// for type K uses the piece below zero. Anything below the first bound also gets the first piece,
// and anything beyond the last bound gets the last. Example: type R's inverse at 12 mV passes
// 1.923 and 11.361 and stops at 19.739, so the third piece is used in the overlap.
const Piece &pieceFor(std::initializer_list<Piece> pieces, double x)
{
    for (const Piece &p : pieces)
        if (x <= p.upTo)
            return p;
    // Reached only when x lies above every bound, as with the microvolt margin that
    // thermocoupleCelsius allows past its range's top.
    return *(pieces.end() - 1);
}

// The polynomial and its derivative at x, by Horner's rule.
void evaluate(std::initializer_list<double> c, double x, double &value, double &slope)
{
    // Both start at zero so the first step gives value = highest coefficient and slope = 0.
    value = 0;
    slope = 0;
    // Walks from the highest coefficient down. The slope is updated before the value, so it uses
    // the previous step's value: the derivative's Horner sum falls out of the same pass. Example:
    // c = {1, 2, 3} at x = 2 gives value 3, 8, 17 and slope 0, 3, 14, which is 1 + 2x + 3x² and 2
    // + 6x.
    for (auto it = c.end(); it != c.begin();) {
        --it;
        slope = slope * x + value;
        value = value * x + *it;
    }
}

// The forward function and its derivative, inside the forward range.
void forward(ThermocoupleType type, double t, double &mv, double &slope)
{
    // The piece is chosen by temperature, since the forward pieces are bounded in °C.
    evaluate(pieceFor(functionsOf(type).forwardPieces, t).c, t, mv, slope);
    // The exponential term applies only above 0 °C, the same split as K's two forward pieces. Its
    // derivative is e · 2 a1 (t − a2), which is added to the polynomial's slope so that Newton's
    // step sees the full function.
    if (type == ThermocoupleType::K && t > 0) {
        const double d = t - kA2;
        const double e = kA0 * std::exp(kA1 * d * d);
        mv += e;
        slope += e * 2 * kA1 * d;
    }
}

// Returned for every input outside a function's range, NaN input included.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

char thermocoupleLetter(ThermocoupleType type)
{
    return functionsOf(type).letter;
}

std::optional<ThermocoupleType> thermocoupleTypeOf(char letter)
{
    // ASCII case folding. Any other character passes unchanged and then matches no row.
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    // A linear search over all eight types; a letter such as 'X' finds none and gives nullopt.
    for (ThermocoupleType type : kThermocoupleTypes)
        if (functionsOf(type).letter == letter)
            return type;
    return std::nullopt;
}

CelsiusRange forwardRange(ThermocoupleType type)
{
    return functionsOf(type).forward;
}

CelsiusRange inverseRange(ThermocoupleType type)
{
    return functionsOf(type).inverse;
}

double thermocoupleMillivolts(ThermocoupleType type, double celsius)
{
    // contains is inclusive at both ends. A NaN temperature fails both of its comparisons, so NaN
    // comes back.
    if (!forwardRange(type).contains(celsius))
        return kNaN;
    // The slope is computed by forward() but not needed here.
    double mv, slope;
    forward(type, celsius, mv, slope);
    return mv;
}

double thermocoupleCelsius(ThermocoupleType type, double millivolts)
{
    // The voltages at the ends of the inverse's range, and a microvolt
    // beyond (the tables' unit), so that the ends convert from the tables'
    // rounded values too, even when a rounded reference junction's voltage
    // is added. What lies that little beyond is given as the end.
    struct Limits {
        // One entry per table row, indexed by the enum's value like kFunctions.
        double low[std::size(kFunctions)];
        double high[std::size(kFunctions)];
        Limits()
        {
            for (ThermocoupleType t : kThermocoupleTypes) {
                // Each end of the inverse range lies inside the forward range for every row, so
                // these calls never return NaN. The ± 0.001 mV is the microvolt margin.
                low[int(t)] = thermocoupleMillivolts(t, inverseRange(t).low) - 0.001;
                high[int(t)] = thermocoupleMillivolts(t, inverseRange(t).high) + 0.001;
            }
        }
    };
    // Built once, on the first call; C++ makes that initialisation thread-safe. Later calls only
    // read it.
    static const Limits limits;
    const Functions &f = functionsOf(type);
    // Written as a negated range test so that NaN millivolts fail it and give NaN.
    if (!(millivolts >= limits.low[int(type)] && millivolts <= limits.high[int(type)]))
        return kNaN;
    double t, unused;
    // The inverse piece is chosen by voltage, since the inverse pieces are bounded in mV. Horner's
    // slope is discarded.
    evaluate(pieceFor(f.inversePieces, millivolts).c, millivolts, t, unused);
    // The polynomial's error is a tenth of a degree at most, where the
    // forward function is smooth: one step lands on it.
    t = std::clamp(t, f.forward.low, f.forward.high);
    double mv, slope;
    // Newton's step t − (E(t) − mV) / E′(t). Example: an estimate of 100.05 °C whose forward
    // voltage is 0.002 mV too high, with a slope of 0.04 mV/°C, moves by 0.05 to 100.00 °C.
    forward(type, t, mv, slope);
    // Where the slope is zero or negative the step is skipped, and the polynomial's estimate
    // stands.
    if (slope > 0)
        t -= (mv - millivolts) / slope;
    // A voltage in the microvolt margin beyond an end comes out as that end's temperature.
    return std::clamp(t, f.inverse.low, f.inverse.high);
}
