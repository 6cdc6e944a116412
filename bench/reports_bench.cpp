// The collective payroll sheet for 1,000 and 10,000 persons written to PDF: the time per person
// at both sizes (the cost must grow linearly) and the peak memory of the process (VmHWM; the goal
// is under 300 MB).
#include "reports/collectivesheet.h"
#include "reports/storedmonth.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace bordro::reports;

// The process's peak resident memory in MB.
double peakMegabytes() {
    // Reads the kernel's per-process status file, in which VmHWM is the resident-set high-water
    // mark in kB, so dividing by 1024 gives MB. Where the file cannot be opened or has no VmHWM
    // line, the loop finds nothing and 0 is returned.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Every synthetic person gets each of these amount fields. makeMonth gives each field a different
// value per person, so the sheet has no column of zeros or repeats.
const char* const kAmounts[] = {
    "AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "OZHIZTAZ", "EKODTUT", "FAZMES", "LOJTAZ", "EKTAZ", "DILTAZ",
    "DIGTAZ", "AILEYRD", "COCYRD", "COCYRD1", "YEMEK", "ARTIS", "TERFAR", "KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5",
    "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10", "GELTOP", "EKMAT", "EMKESM", "EMKESD", "DVVIADE", "GSSMAT", "MYOI",
    "MYOP", "GSSI", "GSSP", "VERMAT", "GELVER", "DVMAT", "DAMVER", "GELVERKES", "DAMVERKES", "VIADE", "HIZBOR",
    "ICRA", "KIRA", "PCEZA", "KES1", "KES2", "KES3", "KES4", "KES5", "OZELKES", "SEN1", "SEN2", "SEN3", "KEFALET",
    "BES", "KESTOP", "MAAS", "ACIKKES"};

// A month of `count` persons as the stored rows give them.
StoredMonth makeMonth(int count) {
    // Only `persons` grows with `count`. The header texts, signatories, headings and rates are
    // fixed, so the two benchmark sizes differ in row count alone.
    StoredMonth m;
    m.year = 2024;
    m.month = 3;
    m.unit = 1;
    m.institution = QStringLiteral("ÖRNEK BELEDİYESİ");
    m.unitName = QStringLiteral("FEN İŞLERİ MÜDÜRLÜĞÜ");
    m.periodText = QStringLiteral("15 MART 2024");
    m.signatories = {"Deniz Hazırlar", "Memur", "Sevgi Sayar", "Muhasebe Md.", "Kemal Harcar", "Başkan Yrd.", ""};
    for (int i = 0; i < 10; ++i) m.earningHeadings[std::size_t(i)] = QStringLiteral("Kazanç %1").arg(i + 1);
    for (int i = 0; i < 5; ++i) m.deductionHeadings[std::size_t(i)] = QStringLiteral("Kesinti %1").arg(i + 1);
    m.rates = {0.354507, 0.011243, 39.568, 20, 8000, 1500, 500, 250, 20002.5};
    // All rows are built over this one RowColumns object rather than one each.
    auto columns = std::make_shared<RowColumns>();
    // Reserving `count` places up front keeps the vector from reallocating and moving rows while
    // the persons are pushed.
    m.persons.reserve(std::size_t(count));
    for (int p = 0; p < count; ++p) {
        Row row(columns);
        row.set("PKAYNO", p + 1);
        row.set("PKOD", p + 1);
        row.set("ADI", QStringLiteral("Şükrü %1").arg(p + 1));
        row.set("SOYADI", QStringLiteral("Güneşoğlu"));
        row.set("EMSNO", QStringLiteral("E-%1").arg(100000 + p));
        row.set("GOR", QStringLiteral("Zabıta Memuru"));
        row.set("DER", 3);
        row.set("KAD", 2);
        // p % 300 keeps GOS within 1100..1399. EGOS is 2200 for every fifth person (p = 0, 5, 10,
        // …) and 0 for the others.
        row.set("GOS", 1100 + p % 300);
        row.set("EGOS", p % 5 == 0 ? 2200 : 0);
        row.set("KIDEM", 5 + p % 25);
        row.set("COC1", p % 3);
        row.set("COC2", p % 2);
        row.set("YEMEKGUN", 20);
        int c = 0;
        // Field c (0-based, in kAmounts order) gets (c + 1) * 97 + p % 1000 + 0.37. For p = 1234,
        // AYTUT is 97 + 234 + 0.37 = 331.37 and EGOSTUT is 194 + 234 + 0.37 = 428.37.
        for (const char* name : kAmounts) row.set(name, double((c++ + 1) * 97 + p % 1000) + 0.37);
        addDisplayFields(row, true);
        m.persons.push_back(std::move(row));
    }
    return m;
}

// Filled by Recorder as each size finishes, keyed by person count, and read by main for the
// closing ratio line.
std::map<int, double> perPersonMs;

// The month is built before the timed loop, so only building the sheet and writing the PDF are
// measured. Each iteration writes over the same file, and pdf_MB is the size left by the last
// write.
void CollectiveSheetToPdf(benchmark::State& state) {
    const int count = int(state.range(0));
    const StoredMonth month = makeMonth(count);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("toplu.pdf");
    for (auto _ : state) {
        CollectiveSheet sheet(month);
        writePdf(sheet, pdf);
    }
    // Recorder reads this counter back to divide the run's time by the number of persons.
    state.counters["persons"] = count;
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / (1024.0 * 1024.0);
    // VmHWM never falls during a process, so the figure for the 10,000 run also covers the warm-up
    // and the 1,000 run before it.
    state.counters["peak_MB"] = peakMegabytes();
}

// Records the time per person of each size for the closing line.
class Recorder : public benchmark::ConsoleReporter {
public:
    // counters.at throws std::out_of_range for a run without a "persons" counter.
    // GetAdjustedRealTime is in the benchmark's unit, milliseconds here, so 2,500 ms for 1,000
    // persons records 2.5 ms per person.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double persons = run.counters.at("persons");
            perPersonMs[int(persons)] = run.GetAdjustedRealTime() / persons;  // time unit: ms
        }
        // Forwarding to the base class keeps the usual console table alongside the recorded
        // figures.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// One iteration per size, timed by the wall clock, since writing a sheet of ten thousand persons
// is long enough to measure on its own.
BENCHMARK(CollectiveSheetToPdf)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // A QT_QPA_PLATFORM the caller set is kept; otherwise the offscreen platform lets
    // QGuiApplication start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Warm-up: the font database and the glyph caches are loaded once per process, not per sheet.
        const StoredMonth warm = makeMonth(50);
        QTemporaryDir dir;
        writePdf(CollectiveSheet(warm), dir.filePath("warm.pdf"));
    }
    // Only runs reported through this reporter reach perPersonMs.
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The ratio line needs both sizes, so a filter that runs only one of them skips it. With 2.5
    // ms and 2.75 ms per person, the ratio is 2.75 / 2.5 = 1.10.
    if (perPersonMs.count(1000) && perPersonMs.count(10000)) {
        std::printf("Collective sheet to PDF, time per person: 1,000 persons %.3f ms, 10,000 persons %.3f ms, "
                    "ratio %.2f (1.00 = linear)\n",
                    perPersonMs[1000], perPersonMs[10000], perPersonMs[10000] / perPersonMs[1000]);
    }
    // Read after every run, so this is the peak of the whole process, warm-up included.
    std::printf("Peak memory (VmHWM): %.1f MB (goal: under 300 MB)\n", peakMegabytes());
    return 0;
}
