// The contract of `bordro compute`, checked against the real program: input forms, the output
// document, exact amounts, and bad input (a message naming the field, exit code 2, nothing on
// standard output).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ComputeContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("bordro-compute-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& text) const
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs `bordro compute ARGS` with `input` on standard input.
    Outcome compute(const std::string& args, const std::string& input = std::string()) const
    {
        const fs::path in = write("stdin.json", input);
        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        const std::string command = "QT_QPA_PLATFORM=offscreen '" BORDRO_EXECUTABLE "' compute " + args + " < '" +
                                    in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        Outcome run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    // Runs the shell command `command`, in which BORDRO stands for the program, and returns its
    // outcome; a program that does not end within two minutes is stopped (exit code 124).
    Outcome shell(std::string command) const
    {
        const std::string program = "QT_QPA_PLATFORM=offscreen timeout 120 '" BORDRO_EXECUTABLE "'";
        command.replace(command.find("BORDRO"), 6, program);
        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        const int status = std::system((command + " > '" + out.string() + "' 2> '" + err.string() + "'").c_str());
        Outcome run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    fs::path folder_;
};

// The period and card of the engine tests' worked example (see test_support.h), and a suspended
// married colleague with a garnishment.
const std::string kRates = R"(
  "YIL": "2025", "AY": 3,
  "PTANIM": {"KEF": "1", "SEN": "1", "MKESDUR": "A", "HBORKESDUR": "A", "ASUCISTISNA": "H",
             "PEKFARK": false, "YEMEKGV": false, "YEMEKGSS": false},
  "MEMKANOR": {"KATSAYI": 0.5, "YOD": 0.1, "KAK": 20, "TAK": 1.5, "TAG": 1000, "EYMG": 8000,
               "EMKESM": 16, "EMKESD": 20, "AYRDP": 1500, "CYRDP1": 500, "CYRDP2": 250, "RPOR": 25,
               "KEF": 2, "EGOSK": 20, "EGOSB": 40, "EGOSEB": 60, "EGOS4": 80, "EGOS5": 100,
               "EGOS6": 120, "EGOS7": 140, "MYOI": 11, "MYOP": 9, "GSSI": 7.5, "GSSP": 5, "YEMEK": 40},
  "VEROR": {"UST1": 10000, "UST2": 30000, "UST3": 80000, "UST4": 200000, "OR1": 15, "OR2": 20,
            "OR3": 27, "OR4": 35, "DVER": 7.59, "ASUCR": 1000, "BEKOR": 50, "EV1OR": 50, "EV2OR": 10,
            "COC1OR": 7.5, "COC2OR": 7.5, "COC3OR": 10, "COC4OR": 5, "COC5OR": 5, "COC6OR": 5,
            "AGIUST": 400},
  "ISCKANOR": {"SHI": 14, "ISSIZI": 1})";

const std::string kCivilServant =
    R"({"PKAYNO": 7, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "MHAL": "2",
        "GSSTUR": "E", "PERTUR": "M", "DURUM": "E"})";

std::string document(const std::string& cards, const std::string& extra = std::string())
{
    return "{" + kRates + extra + ",\n  \"cards\": [" + cards + "]}";
}

QJsonArray results(const Outcome& run)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    EXPECT_TRUE(doc.isObject());
    EXPECT_EQ(doc.object().size(), 1);
    return doc.object().value("results").toArray();
}

TEST_F(ComputeContract, ComputesEveryCardInInputOrder)
{
    const std::string suspended =
        R"({"PKAYNO": 8, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "MHAL": "1",
            "ESI": "2", "ACOCYRD": "E", "GSSTUR": "E", "PERTUR": "M", "DURUM": "A",
            "ICRA_KAYITLARI": [{"TUTAR": 5000, "KESTUT": 90, "DUR": "D"}]})";
    const Outcome run = compute("--input '" + write("in.json", document(kCivilServant + ", " + suspended)).string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonArray all = results(run);
    ASSERT_EQ(all.size(), 2);

    const QJsonObject first = all.at(0).toObject();
    EXPECT_EQ(first.value("PKAYNO").toInt(), 7);
    EXPECT_EQ(first.value("BKOD").toInt(), 3);
    EXPECT_EQ(first.value("MAAS").toDouble(), 1635.5);
    EXPECT_EQ(first.value("GVOR").toDouble(), 15);

    const QJsonObject second = all.at(1).toObject();
    EXPECT_EQ(second.value("PKAYNO").toInt(), 8);
    EXPECT_EQ(second.value("ICRA").toDouble(), 90);
    EXPECT_EQ(second.value("AILEYRD").toDouble(), 750);

    // Amounts are written exactly, with at most four decimals and no exponent.
    EXPECT_NE(run.out.find("\"KESTOP\": 1822.5,"), std::string::npos);
    EXPECT_NE(run.out.find("\"DAMVER\": 18.6,"), std::string::npos);
    EXPECT_NE(run.out.find("\"ACIKKES\": 616.5667,"), std::string::npos);
    EXPECT_NE(run.out.find("\"NET\": 1893.1333,"), std::string::npos);
    EXPECT_FALSE(std::regex_search(run.out, std::regex("[0-9][eE]"))) << run.out;
    EXPECT_FALSE(std::regex_search(run.out, std::regex("\\.[0-9]{5}"))) << run.out;
}

TEST_F(ComputeContract, WritesEveryComputedFieldInOrder)
{
    const Outcome run = compute("", document(kCivilServant));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* const names[] = {
        "PKAYNO", "BKOD", "AYTUT", "EGOSTUT", "EKAYTUT", "EKEGOSTUT", "TOPAYTUT", "TABAY", "KIDAY", "YANOD",
        "OHTTUT", "EKODTUT", "LOJTAZ", "EKTAZTUT", "DILTAZ", "DIGTAZTUT", "TOPTAZ", "FMESTUT", "YEMEK", "AILEYRD",
        "COCYRD", "COCYRD1", "TCOCYRD", "ARTIS1", "ARTIS2", "TERFI", "KAZ1TUT", "KAZ2TUT", "KAZ3TUT", "KAZ4TUT",
        "KAZ5TUT", "KAZ6TUT", "KAZ7TUT", "KAZ8TUT", "KAZ9TUT", "KAZ10TUT", "INDIRIM", "GVMAT", "GVOR", "TOPMAT",
        "GELVER", "GVMAT1", "GVOR1", "TOPMAT1", "GELVER1", "GELVERK", "DVMAT", "DAMVER", "DVMAT1", "DAMVER1",
        "DAMVERK", "AGIMAT", "ASGIND", "KES1TUT", "KES2TUT", "KES3TUT", "KES4TUT", "KES5TUT", "OZKES", "ICRA",
        "HIZBOR", "KEFTUT", "SEN1", "SEN2", "SEN3", "SENTUT", "GSSMAT", "MYOI", "MYOP", "GSSI", "GSSP", "PEKFARK",
        "EKMAT", "EMKESM", "EMKESD", "GECICI", "BESTUT", "GELTOP", "KESTOP", "MAAS", "ACIKKES", "NET", "KIRA",
        "PCEZA",
    };
    std::size_t position = 0;
    for (const char* name : names) {
        const std::size_t found = run.out.find("\"" + std::string(name) + "\": ", position);
        ASSERT_NE(found, std::string::npos) << name;
        position = found;
    }
    EXPECT_EQ(results(run).at(0).toObject().size(), static_cast<qsizetype>(std::size(names)));
}

TEST_F(ComputeContract, ReadsAFileOrStandardInput)
{
    const std::string input = document(kCivilServant);
    const fs::path file = write("card.json", input);
    const Outcome fromStdin = compute("", input);
    ASSERT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
    for (const std::string& args : {"--input '" + file.string() + "'", "'--input=" + file.string() + "'",
                                    std::string("--input -")}) {
        const Outcome run = compute(args, input);
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, fromStdin.out) << args;
    }
}

TEST_F(ComputeContract, HistoryKindsUnionsAndUnpaidLeaveReachTheEngine)
{
    const std::string extra = R"(,
  "MEMHESTUR": [{"HNO": 1, "ADI": "İkramiye", "DUR": "V", "TUR": "S", "BRUTNET": "N", "GV": "E", "DV": "E",
                 "EMK": "E", "IND": "H", "TUTAR": 1000}],
  "MEMKES": [{"HARNO": 2, "KESADI": "Kooperatif", "AKTIF": "A"}],
  "SENDIKA": [{"SENKOD": 1, "TUR": "M", "SENDIKA": "Birinci Sendika", "ORN": 1, "HTUR": "D"}])";
    const std::string cards =
        R"({"PKAYNO": 1, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "MHAL": "2",
            "GECMIS": {"VERMAT": 9000}},
           {"PKAYNO": 2, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "KAZS1": "E"},
           {"PKAYNO": 3, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "SENDIKA": "E",
            "SENKOD": 1, "KES2": 12.5},
           {"PKAYNO": 4, "BKOD": 3, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000, "DURUM": "Ü"})";
    const Outcome run = compute("", document(cards, extra));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonArray all = results(run);
    ASSERT_EQ(all.size(), 4);
    // 1946.00 on top of 9,000.00: 1000 × 15 % + 946 × 20 %.
    EXPECT_EQ(all.at(0).toObject().value("GELVER").toDouble(), 339.2);
    EXPECT_EQ(all.at(0).toObject().value("GVOR").toDouble(), 20);
    // Net 1000 with an estimated year base of 1946: ÷ 0.706464 = 1415.5003 → 1415.50.
    EXPECT_EQ(all.at(1).toObject().value("KAZ1TUT").toDouble(), 1415.5);
    // Union dues 1 % of 2450 and the special deduction of kind 2.
    EXPECT_EQ(all.at(2).toObject().value("SEN1").toDouble(), 24.5);
    EXPECT_EQ(all.at(2).toObject().value("KES2TUT").toDouble(), 12.5);
    EXPECT_EQ(all.at(2).toObject().value("OZKES").toDouble(), 12.5);
    // Unpaid leave: only the employer's health premium.
    const QJsonObject leave = all.at(3).toObject();
    EXPECT_EQ(leave.value("GECICI").toDouble(), 378);
    EXPECT_EQ(leave.value("GELTOP").toDouble(), 378);
    EXPECT_EQ(leave.value("KESTOP").toDouble(), 378);
    EXPECT_EQ(leave.value("AYTUT").toDouble(), 0);
    EXPECT_EQ(leave.value("MAAS").toDouble(), 0);
}

// Rates are written as the rate table holds them, not rounded to four decimals like the amounts:
// 15.123456 % stays 15.123456 (it was written 15.1235), 20.0000001 % is not 20, and 27.5 % is 27.5
// (not the 27.500000000000004 that rate ÷ 100 × 100 leaves in the double).
TEST_F(ComputeContract, RatesAreWrittenAsTheRateTableHoldsThem)
{
    const std::string rates = R"({"AY": 3, "PTANIM": {"ASUCISTISNA": "E"},
      "MEMKANOR": {"KATSAYI": 0.5, "TAK": 1.5, "TAG": 1000},
      "VEROR": {"UST1": 10000, "UST2": 30000, "UST3": 80000, "UST4": 200000, "OR1": 15.123456,
                "OR2": 20.0000001, "OR3": 27.5, "OR4": 35, "ASUCR": 1000},
      "cards": [)";
    const std::string cards = R"({"PKAYNO": 1, "GOS": 1500},
      {"PKAYNO": 2, "GOS": 1500, "GECMIS": {"VERMAT": 9000}},
      {"PKAYNO": 3, "GOS": 1500, "GECMIS": {"VERMAT": 50000}},
      {"PKAYNO": 4, "GOS": 1500, "GECMIS": {"VERMAT": 500000}}]})";
    const Outcome run = compute("", rates + cards);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* const reached[] = {"15.123456", "20.0000001", "27.5", "35"};
    std::size_t position = 0;
    for (const char* rate : reached) {
        const std::size_t found = run.out.find(std::string("\"GVOR\": ") + rate + ", ", position);
        ASSERT_NE(found, std::string::npos) << rate << " in " << run.out;
        // The exemption's rate of the minimum wage's base, on the first bracket.
        EXPECT_EQ(run.out.find("\"GVOR1\": 15.123456, ", found), run.out.find("\"GVOR1\": ", found)) << run.out;
        position = found + 1;
    }
    const QJsonArray all = results(run);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.at(0).toObject().value("GVOR").toDouble(), 15.123456);
    EXPECT_EQ(all.at(1).toObject().value("GVOR").toDouble(), 20.0000001);
    EXPECT_EQ(all.at(0).toObject().value("GVOR1").toDouble(), 15.123456);
    // The amounts keep their four decimals.
    EXPECT_FALSE(std::regex_search(run.out, std::regex("\"(?!GVOR)[A-Z0-9]+\": -?[0-9]+\\.[0-9]{5}"))) << run.out;
}

// A union's HTUR: 'D' takes a percent of the salary base the setting SEN chooses; every other code
// (or none) takes per thousand of the stamp-tax base, as the computation does, so the command
// accepts any one character, as the database column may hold it.
TEST_F(ComputeContract, UnionDuesOfEveryKindCode)
{
    struct Case {
        const char* HTUR;  // as written in the input; nullptr: absent
        double SEN1;
    };
    // The civil servant's salary base for SEN '1' is 2450.00 (750 + 1400 + 100 + 200) and so is
    // the stamp-tax base: 4 % is 98.00, 4 ‰ is 9.80.
    const Case cases[] = {{"D", 98}, {"T", 9.8}, {"Y", 9.8}, {"B", 9.8}, {"Ş", 9.8}, {"", 9.8}, {nullptr, 9.8}};
    for (const Case& c : cases) {
        const std::string kind = c.HTUR ? std::string(R"(, "HTUR": ")") + c.HTUR + "\"" : std::string();
        const std::string unions = R"(,
  "SENDIKA": [{"SENKOD": 1, "TUR": "M", "SENDIKA": "Birinci Sendika", "ORN": 4)" + kind + "}]";
        const std::string member = R"({"PKAYNO": 7, "GOS": 1500, "MGOS": 1500, "KIDEM": 10, "YOP": 1000,
            "GSSTUR": "E", "PERTUR": "M", "SENDIKA": "E", "SENKOD": 1})";
        const Outcome run = compute("", document(member, unions));
        const char* name = c.HTUR ? c.HTUR : "(yok)";
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        const QJsonObject result = results(run).at(0).toObject();
        EXPECT_EQ(result.value("DVMAT").toDouble(), 2450) << name;
        EXPECT_EQ(result.value("SEN1").toDouble(), c.SEN1) << name;
        EXPECT_EQ(result.value("SENTUT").toDouble(), c.SEN1) << name;
    }
}

TEST_F(ComputeContract, MissingRatesAreComputedWithAWarning)
{
    const Outcome run = compute("", R"({"AY": 1, "cards": [{"PKAYNO": 5, "GOS": 1500}]})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("Dikkat Kanuni Oranları Kontrol Etmelisiniz"), std::string::npos) << run.err;
    const QJsonArray all = results(run);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0).toObject().value("MAAS").toDouble(), 0);

    const Outcome empty = compute("", document(""));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "{\"results\": []}\n");
    EXPECT_EQ(empty.err, "");
}

struct BadInput {
    const char* input;
    const char* field;  // what the message must name
};

TEST_F(ComputeContract, BadInputNamesTheFieldAndWritesNothing)
{
    const BadInput cases[] = {
        {R"({"AY": 1, "cards": [)", "JSON"},
        {R"([1, 2])", "JSON nesnesi"},
        {R"({"AY": 13})", "AY"},
        {R"({"AY": 0})", "AY"},
        {R"({})", "AY"},
        {R"({"AY": "3"})", "AY"},
        {R"({"AY": 2.5})", "AY"},
        {R"({"AY": 3, "YIL": "25"})", "YIL"},
        {R"({"AY": 3, "YIL": 2025})", "YIL"},
        {R"({"AY": 3, "PTANIM": {"KEF": "9"}})", "PTANIM.KEF"},
        {R"({"AY": 3, "PTANIM": {"PEKFARK": "E"}})", "PTANIM.PEKFARK"},
        {R"({"AY": 3, "PTANIM": []})", "PTANIM"},
        {R"({"AY": 3, "MEMKANOR": {"KATSAYI": "0,5"}})", "MEMKANOR.KATSAYI"},
        {R"({"AY": 3, "VEROR": {"KAZVEROR": 0.5}})", "VEROR.KAZVEROR"},
        {R"({"AY": 3, "VEROR": {"UST1": 1e300}})", "VEROR.UST1"},
        {R"({"AY": 3, "MEMHESTUR": [{"HNO": 1, "TUR": "X"}]})", "MEMHESTUR[0].TUR"},
        {R"({"AY": 3, "MEMHESTUR": {"HNO": 1}})", "MEMHESTUR"},
        {R"({"AY": 3, "MEMKES": [7]})", "MEMKES[0]"},
        {R"({"AY": 3, "SENDIKA": [{"SENKOD": 1, "HTUR": "DD"}]})", "SENDIKA[0].HTUR"},
        {R"({"AY": 3, "SENDIKA": [{"SENKOD": 1, "HTUR": 1}]})", "SENDIKA[0].HTUR"},
        {R"({"AY": 3, "cards": {}})", "cards"},
        {R"({"AY": 3, "cards": [{}, {"GOS": "1500"}]})", "cards[1].GOS"},
        {R"({"AY": 3, "cards": [{"GOS": 1500.5}]})", "cards[0].GOS"},
        {R"({"AY": 3, "cards": [{"GOS": 40000}]})", "cards[0].GOS"},
        {R"({"AY": 3, "cards": [{"MHAL": "4"}]})", "cards[0].MHAL"},
        {R"({"AY": 3, "cards": [{"MHAL": 1}]})", "cards[0].MHAL"},
        {R"({"AY": 3, "cards": [{"DURUM": "X"}]})", "cards[0].DURUM"},
        {R"({"AY": 3, "cards": [{"GSSTUR": "EE"}]})", "cards[0].GSSTUR"},
        {R"({"AY": 3, "cards": [{"KAZS10": "Evet"}]})", "cards[0].KAZS10"},
        {R"({"AY": 3, "cards": [{"HIZBORDUR": 1}]})", "cards[0].HIZBORDUR"},
        {R"({"AY": 3, "cards": [{"MESAI": 1e300}]})", "cards[0].MESAI"},
        {R"({"AY": 3, "cards": [{"GECMIS": {"VERMAT": "x"}}]})", "cards[0].GECMIS.VERMAT"},
        {R"({"AY": 3, "cards": [{"ICRA_KAYITLARI": [{"DUR": "X"}]}]})", "cards[0].ICRA_KAYITLARI[0].DUR"},
        {R"({"AY": 3, "cards": [{"HIZBOR_KAYITLARI": [{"TUTAR": true}]}]})", "cards[0].HIZBOR_KAYITLARI[0].TUTAR"},
    };
    for (const BadInput& c : cases) {
        const Outcome run = compute("", c.input);
        EXPECT_EQ(run.exitCode, 2) << c.input;
        EXPECT_EQ(run.out, "") << c.input;
        EXPECT_NE(run.err.find(c.field), std::string::npos) << c.input << " → " << run.err;
    }
}

TEST_F(ComputeContract, AnAmountBeyondTheMoneyRangeIsReportedByCard)
{
    // Every value fits, but the month does not: 32767 × 1e12 lira is beyond the money type.
    const Outcome run = compute("", R"({"AY": 3, "MEMKANOR": {"KATSAYI": 1e12}, "cards": [{}, {"GOS": 32767}]})");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cards[1]"), std::string::npos) << run.err;

    // A rate so large that even the rate reached, in percent, is beyond the range.
    const Outcome rate = compute("", R"({"AY": 3, "VEROR": {"OR1": 1e300}, "cards": [{}]})");
    EXPECT_EQ(rate.exitCode, 2);
    EXPECT_EQ(rate.out, "");
    EXPECT_NE(rate.err.find("cards[0]"), std::string::npos) << rate.err;
}

// The results go to standard output, usually redirected to a file: when they cannot all be
// written (a full disk, a size limit) the command says why and exits 1, never 0.
TEST_F(ComputeContract, AnOutputThatCannotBeWrittenExitsOneWithTheReason)
{
    const fs::path in = write("in.json", document(kCivilServant + ", " + kCivilServant));
    const Outcome whole = compute("--input '" + in.string() + "'");
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_GT(whole.out.size(), 2048u);  // more than the size limit below lets through

    struct Case {
        const char* name;
        std::string shellBefore;  // run before the command, in the same shell
        std::string target;
        const char* says;
    };
    const Case cases[] = {
        {"full device", "", "/dev/full", "diskte yer yok"},
        // SIGXFSZ ignored: the write then fails with EFBIG instead of killing the program.
        {"size limit", "trap '' XFSZ; ulimit -f 1; ", (folder_ / "sonuc.json").string(), "dosya boyutu sınırı aşıldı"},
    };
    for (const Case& c : cases) {
        const fs::path err = folder_ / "stderr";
        const std::string command = "sh -c \"" + c.shellBefore + "exec '" BORDRO_EXECUTABLE "' compute --input '" +
                                    in.string() + "' > '" + c.target + "' 2> '" + err.string() + "'\"";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        const std::string said = readFile(err);
        EXPECT_NE(said.find("bordro compute: Sonuç standart çıktıya yazılamadı"), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    }
}

TEST_F(ComputeContract, UsageErrors)
{
    for (const std::string args : {"--bogus", "--input", "extra"}) {
        const Outcome run = compute(args, document(kCivilServant));
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("Kullanım: bordro compute"), std::string::npos) << args;
    }
    const Outcome missing = compute("--input '" + (folder_ / "none.json").string() + "'");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none.json"), std::string::npos);

    const Outcome help = compute("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Kullanım: bordro compute"), std::string::npos);
}

// An input larger than 256 MiB is refused with exit code 1 whatever it comes from: a file is
// refused by its size, unread; a device or a pipe that never ends is read no further than the
// limit, so the program's memory stays bounded (the unbounded read grew to many GiB).
TEST_F(ComputeContract, OversizedInputIsRefusedWithBoundedMemory)
{
    constexpr std::uintmax_t kLimit = std::uintmax_t(256) * 1024 * 1024;
    const fs::path above = folder_ / "above.json";
    const fs::path exact = folder_ / "exact.json";
    std::ofstream(above).close();
    std::ofstream(exact).close();
    fs::resize_file(above, kLimit + 1);  // sparse files: no disk space is used
    fs::resize_file(exact, kLimit);

    const std::string commands[] = {
        "BORDRO compute --input '" + above.string() + "'",
        "BORDRO compute < '" + above.string() + "'",
        "BORDRO compute --input /dev/zero",
        "BORDRO compute < /dev/zero",
        "cat /dev/zero | BORDRO compute",
    };
    for (const std::string& command : commands) {
        const Outcome run = shell(command);
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_NE(run.err.find("girdi çok büyük"), std::string::npos) << command << ": " << run.err;
        EXPECT_NE(run.err.find("en çok 256 MiB olabilir"), std::string::npos) << command << ": " << run.err;
    }
    rusage children{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 1024L * 1024) << "KiB at most in one run";

    // Exactly the limit is read whole: here it is no JSON, which is bad input (exit code 2).
    const Outcome atLimit = shell("BORDRO compute < '" + exact.string() + "'");
    EXPECT_EQ(atLimit.exitCode, 2) << atLimit.err;
    EXPECT_NE(atLimit.err.find("geçerli bir JSON değil"), std::string::npos) << atLimit.err;
}

}  // namespace
