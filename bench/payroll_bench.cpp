// Speed of one person's monthly computation (HESAPLA) on a realistic mix of cards.
//
// The mix: 4096 cards of every insurance kind (pension fund, law 5510, none, deputy), civil
// servants, contract and other personnel, partial months with and without pension deductions,
// deputies, sick days, promotions, union members of every kind of dues, garnishments and service
// debts in balance mode, private pensions, extra earnings of every kind (kind 1 a net fixed
// amount), suspended persons and unpaid leave, part-time staff, and earlier bases across the
// whole tariff, on the rates of the first half of 2025.
//
// Prints the persons computed per second and the time per person, and counts the heap
// allocations made inside the timed loop (the steady state must make none).
#include "payroll/hesapla.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// Every heap allocation of the process goes through these, so the timed loops can count them.
namespace {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t size)
{
    // The count is taken before the allocation, so a failing request is counted too; relaxed order
    // is enough because only the total is read, never an ordering with other memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is turned into one byte, because operator new must return a distinct
    // non-null pointer even for size 0, while malloc(0) may return null.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Array allocations go through the single-object operator, so each is counted exactly once.
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The sized forms ignore the size and free the block like the unsized ones, since every block came
// from malloc.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace bordro;
using namespace bordro::payroll;

// A small deterministic generator, so that every run measures the same mix.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next()
    {
        // The state advances by a multiply-add modulo 2^64, so the same seed always gives the same
        // sequence.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the top 31 bits of the state are returned, so each value is below 2^31.
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // The span is inclusive at both ends: between(1, 100) takes next() % 100 and adds 1, giving 1
    // to 100. high must not be below low.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1)); }
    // chance(30) is true for the 30 outcomes 1 to 30 of the 100.
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// The card and the history one HESAPLA call reads; the history's debt spans point into Mix::debts.
struct Person {
    PayrollCard card;
    PayrollHistory history;
};

struct Mix {
    RateContext rates;
    // The people's spans refer to this vector's buffer, so it must not be reassigned or grown once
    // the people are built.
    std::vector<DebtRecord> debts;
    std::vector<Person> people;
};

Mix makeMix()
{
    Mix mix;
    // Designated initializers must follow the declaration order of the row's members; any member
    // left out is value-initialized.
    const MemkanorRow memkanor{
        .KATSAYI = 1.012556, .YOD = 0.321115, .KAK = 20, .TAK = 15.848415, .TAG = 1000, .EYMG = 8000,
        .EMKESM = 16, .EMKESD = 20, .SAKDER1 = 9900, .SAKDER2 = 5700, .SAKDER3 = 2400, .INDIRIM = 0,
        .AYRDP = 1500, .CYRDP1 = 500, .CYRDP2 = 250, .RPOR = 25, .KEF = 2,
        .EGOSK = 20, .EGOSB = 40, .EGOSEB = 60, .EGOS4 = 80, .EGOS5 = 100, .EGOS6 = 120, .EGOS7 = 140,
        .MYOI = 11, .MYOP = 9, .GSSI = 7.5, .GSSP = 5, .YEMEK = 120,
    };
    const VerorRow veror{
        .UST1 = 158000, .UST2 = 330000, .UST3 = 1200000, .UST4 = 4300000,
        .OR1 = 15, .OR2 = 20, .OR3 = 27, .OR4 = 35, .DVER = 7.59, .ASUCR = 26005.50,
        .BEKOR = 50, .EV1OR = 50, .EV2OR = 10,
        .COC1OR = 7.5, .COC2OR = 7.5, .COC3OR = 10, .COC4OR = 5, .COC5OR = 5, .COC6OR = 5,
        .AGIUST = 3000, .KAZVEROR = 0, .SOZPERVOR = 0,
    };
    // Kind 1 is the only one with BRUTNET 'N' and a fixed TUTAR; kind 6 sets only DUR 'Y' and TUR
    // 'D'.
    const EarningsKindRow kinds[] = {
        {.HNO = 1, .ADI = "Net ikramiye", .DUR = 'V', .TUR = 'S', .BRUTNET = 'N', .GV = 'E', .DV = 'E', .EMK = 'H', .IND = 'H', .TUTAR = 2500},
        {.HNO = 2, .ADI = "Fazla çalışma", .DUR = 'V', .TUR = 'D', .BRUTNET = 'B', .GV = 'E', .DV = 'E', .EMK = 'H', .IND = 'H'},
        {.HNO = 3, .ADI = "Ek ödeme", .DUR = 'V', .TUR = 'P', .SEK = '2', .BRUTNET = 'B', .GV = 'E', .DV = 'E', .EMK = 'E', .IND = 'H'},
        {.HNO = 4, .ADI = "Makam", .DUR = 'V', .TUR = 'P', .SEK = '1', .BRUTNET = 'B', .GV = 'E', .DV = 'E', .EMK = 'E', .IND = 'H'},
        {.HNO = 5, .ADI = "Sosyal denge", .DUR = 'V', .TUR = 'S', .BRUTNET = 'B', .GV = 'E', .DV = 'E', .EMK = 'H', .IND = 'H', .TUTAR = 4000},
        {.HNO = 6, .ADI = "Eski", .DUR = 'Y', .TUR = 'D'},
    };
    const DeductionKindRow deductions[] = {
        {.HARNO = 1, .KESADI = "Kooperatif", .AKTIF = 'A'},
        {.HARNO = 2, .KESADI = "Lojman aidatı", .AKTIF = 'A'},
    };
    const UnionRow unions[] = {
        {.SENKOD = 1, .TUR = 'M', .SENDIKA = "Birinci Sendika", .ORN = 1, .HTUR = 'D'},
        {.SENKOD = 2, .TUR = 'M', .SENDIKA = "İkinci Sendika", .ORN = 5, .HTUR = 'T'},
        {.SENKOD = 3, .TUR = 'M', .SENDIKA = "Üçüncü Sendika", .ORN = 4, .HTUR = 'T'},
    };
    const InstitutionSettings settings{
        .KEF = '1', .SEN = '3', .MKESDUR = 'O', .HBORKESDUR = 'O', .ASUCISTISNA = 'E',
        .PEKFARK = true, .YEMEKGV = false, .YEMEKGSS = true,
    };
    // The rate context is built once here and passed read-only to every computation.
    mix.rates = ORANLAR(memkanor, veror, IsckanorRow{14, 1}, kinds, deductions, unions, settings);

    // A pool of debt records the cards' histories point into.
    mix.debts = {
        {Currency::fromLira(20000), Currency::fromLira(1500), 'D'},
        {Currency::fromLira(8000), Currency::fromLira(900), 'D'},
        {Currency::fromLira(3000), Currency::fromLira(700), 'T'},
        {Currency::fromLira(50000), Currency::fromLira(2500), 'D'},
    };

    // Every field below is drawn in a fixed order from this one generator. Adding, removing or
    // reordering a draw changes every later card, so figures from before and after such a change
    // are not comparable.
    Random random(20250115);
    constexpr int kPeople = 4096;
    mix.people.reserve(kPeople);
    // With ten slots drawn uniformly, 'E' and '5' each come up 40% of the time, and 'Y' and 'V'
    // 10% each.
    const char insurance[] = {'E', 'E', 'E', 'E', '5', '5', '5', '5', 'Y', 'V'};
    for (int i = 0; i < kPeople; ++i) {
        Person p;
        PayrollCard& c = p.card;
        c.PKAYNO = i + 1;
        // Units cycle 1 to 12 by position, not by draw.
        c.BKOD = 1 + i % 12;
        c.GOS = random.between(1100, 3000);
        c.EGOS = random.chance(40) ? random.between(0, 9) * 400 : 0;
        c.MGOS = c.GOS;
        c.MEGOS = random.chance(20) ? c.EGOS + random.between(1, 8) * 400 : c.EGOS;
        c.KIDEM = random.between(0, 32);
        c.YOP = random.between(400, 2200);
        c.OHT = random.between(0, 150);
        c.EKOD = random.between(0, 130);
        // Gives 0.0 to 20.0 in steps of 0.1 for 30% of the cards, else 0.
        c.EKTAZ = random.chance(30) ? random.between(0, 200) / 10.0 : 0;
        c.LTAZ = random.chance(5) ? Currency::fromLira(random.between(100, 900)) : Currency();
        c.DTAZ = random.chance(5) ? Currency::fromLira(random.between(100, 600)) : Currency();
        c.DIGTAZ = random.chance(10) ? Currency::fromUnits(random.between(1, 500000) * 100) : Currency();
        c.MESAI = random.chance(25) ? Currency::fromUnits(random.between(1, 900000) * 100) : Currency();
        c.YEMEKGUN = random.chance(60) ? random.between(15, 22) : 0;
        // All flags start as 'H'; only slots 0 and 4 are then drawn.
        c.KAZS.fill('H');
        c.KAZS[0] = random.chance(30) ? 'E' : 'H';
        c.KAZ[1] = random.chance(30) ? Currency::fromUnits(random.between(1, 3000000) * 100) : Currency();
        c.KAZ[2] = Currency::fromLira(random.between(0, 60));
        c.KAZ[3] = random.chance(10) ? Currency::fromLira(random.between(1000, 3000)) : Currency();
        c.KAZS[4] = random.chance(70) ? 'E' : 'H';
        c.MHAL = static_cast<char>('1' + random.between(0, 2));
        c.ESI = static_cast<char>('1' + random.between(0, 2));
        c.ACOCYRD = random.chance(90) ? 'E' : 'H';
        c.COC1 = random.between(0, 2);
        c.COC2 = random.between(0, 3);
        // DIGCOC is the sum of the two drawn child counts, so it ranges from 0 to 5.
        c.DIGCOC = c.COC1 + c.COC2;
        c.AGI = random.chance(30) ? 'E' : 'H';
        c.KGUN = random.chance(10) ? random.between(1, 30) : 0;
        c.KISTEMKES = random.chance(50) ? 'E' : 'H';
        c.VEKIL = random.chance(5) ? 'E' : 'H';
        c.RAPOR = random.chance(15) ? random.between(1, 20) : 0;
        // The three draws inside the branch happen only when it is taken, which shifts every later
        // draw for that card.
        if (random.chance(8)) {
            c.TFA = random.between(1, 4);
            c.GF = random.between(20, 120);
            c.EKGF = random.chance(30) ? random.between(100, 400) : 0;
        }
        c.KIDART = random.chance(5) ? random.between(10, 40) : 0;
        // A nested chance draws again only when the first fails: 85% 'M', 60% of the remaining 15%
        // (9%) 'S', and 6% 'D'.
        c.PERTUR = random.chance(85) ? 'M' : (random.chance(60) ? 'S' : 'D');
        c.GSSTUR = insurance[random.between(0, 9)];
        // Same nesting: 97% 'E', 1.8% suspended, 1.2% unpaid leave.
        c.DURUM = random.chance(97) ? 'E' : (random.chance(60) ? kDurumSuspended : kDurumUnpaidLeave);
        c.KISZAMAN = random.chance(3) ? 'E' : 'H';
        c.SAKDER = random.chance(5) ? random.between(1, 3) : 0;
        c.OZIN = random.chance(5) ? Currency::fromLira(random.between(100, 1000)) : Currency();
        c.KES[0] = random.chance(20) ? Currency::fromLira(random.between(50, 500)) : Currency();
        c.KES[1] = random.chance(10) ? Currency::fromLira(random.between(50, 500)) : Currency();
        c.PCEZA = random.chance(2) ? Currency::fromLira(random.between(100, 2000)) : Currency();
        c.KIRA = random.chance(5) ? Currency::fromUnits(random.between(1, 2000000) * 100) : Currency();
        c.HIZBORDUR = random.chance(50);
        c.KEFALET = random.chance(20) ? 'E' : 'H';
        c.YIG = random.chance(2) ? 'E' : 'H';
        c.SENDIKA = random.chance(60) ? 'E' : 'H';
        c.SENKOD = random.between(1, 4);
        c.BES = random.chance(20) ? 'E' : 'H';
        c.BESORAN = random.between(3, 10);

        p.history.VERMAT = Currency::fromLira(random.between(0, 1500000));
        p.history.VERMAT1 = Currency::fromLira(random.between(0, 250000));
        if (random.chance(10)) {
            const std::size_t first = static_cast<std::size_t>(random.between(0, 2));
            // first is 0 to 2, so the two-record window stays inside the four records. For
            // example, first = 2 takes records 2 and 3.
            p.history.ICRA_KAYITLARI = std::span<const DebtRecord>(mix.debts).subspan(first, 2);
            p.history.ICRA_ODENEN = Currency::fromLira(random.between(0, 30000));
        }
        if (random.chance(5)) {
            // Always the last record of the pool.
            p.history.HIZBOR_KAYITLARI = std::span<const DebtRecord>(mix.debts).subspan(3, 1);
            p.history.HIZBOR_ODENEN = Currency::fromLira(random.between(0, 60000));
        }
        mix.people.push_back(p);
    }
    return mix;
}

const Mix& theMix()
{
    // A function-local static: the mix is built on the first call and shared by the benchmark and
    // the steady-state report.
    static const Mix mix = makeMix();
    return mix;
}

void BM_HESAPLA(benchmark::State& state)
{
    const Mix& mix = theMix();
    // count is the number of people, 4096; i walks them in order and wraps at count, so long runs
    // repeat the same mix.
    const std::size_t count = mix.people.size();
    // One result object is reused for every call. allocs/person therefore counts only what HESAPLA
    // itself allocates into an already used result.
    PayrollResult result;
    std::size_t i = 0;
    // Read after theMix(), so building the mix on the first call is not counted.
    const std::uint64_t allocationsBefore = allocations.load();
    for (auto _ : state) {
        const Person& p = mix.people[i];
        HESAPLA(p.card, mix.rates, p.history, result);
        benchmark::DoNotOptimize(result);
        if (++i == count)
            i = 0;
    }
    const std::uint64_t made = allocations.load() - allocationsBefore;
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the iteration count by the measured time, giving persons per second.
    state.counters["persons/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Averaged over the iterations. For example, 2 allocations over 1,000,000 iterations reads
    // 0.000002.
    state.counters["allocs/person"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HESAPLA);

// The figure the engine is judged by: a steady-state run over the whole mix, many times.
void reportSteadyState()
{
    const Mix& mix = theMix();
    PayrollResult result;
    // Warm up once over the mix.
    for (const Person& p : mix.people)
        HESAPLA(p.card, mix.rates, p.history, result);

    // 500 rounds of 4096 persons make 2,048,000 computations between the two clock reads.
    constexpr int kRounds = 500;
    // Taken after the warm-up, so only allocations made inside the timed rounds are counted.
    const std::uint64_t allocationsBefore = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    std::int64_t netTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const Person& p : mix.people) {
            HESAPLA(p.card, mix.rates, p.history, result);
            // Summing each NET makes every call's result feed a value that is then kept, so the
            // calls cannot be dropped as unused.
            netTotal += result.NET.units();
        }
    }
    const auto stop = std::chrono::steady_clock::now();
    const std::uint64_t made = allocations.load() - allocationsBefore;
    benchmark::DoNotOptimize(netTotal);

    const double persons = static_cast<double>(kRounds) * static_cast<double>(mix.people.size());
    const double seconds = std::chrono::duration<double>(stop - start).count();
    std::printf("\nSteady state: %.0f persons in %.3f s\n", persons, seconds);
    std::printf("persons per second: %.0f\n", persons / seconds);
    // For example, 1.024 s over 2,048,000 persons prints 500.0 ns.
    std::printf("time per person: %.1f ns\n", seconds * 1e9 / persons);
    std::printf("heap allocations in the timed loop: %llu (%.6f per person)\n",
                static_cast<unsigned long long>(made), static_cast<double>(made) / persons);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not consume ends the run with status 1 before anything is
    // measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the library benchmarks whatever filter was given, so the steady-state figure is
    // always printed.
    reportSteadyState();
    return 0;
}
