// nvi-sorgu-ornek KULLANICI SIFRE TCKNO
//
// Stands in for the identity query program of the civil registry editor. It is started in the
// query folder and writes its answer there as NVI.TXT (Windows-1254, CRLF line ends):
//
//   - When the folder holds NVI-CEVAP.TXT, that file is the answer, copied unchanged (to replay
//     a recorded or deliberately broken answer).
//   - Otherwise the person is looked up in NVI-ORNEK.TXT (UTF-8), one person a line, fields
//     separated by '|': the 17 identity fields (identity number, first name, surname, father,
//     mother, marital state, birth date d/m/yyyy, sex, birthplace, family sequence number,
//     individual sequence number, quarter or village, volume number, province, province code,
//     district, district code), then optionally the 13 address fields (province, province code,
//     district, district code, town, town code, village, quarter, quarter code, street, street
//     code, outer door number, inner door number). Lines starting with '#' are comments.
//
// Answer layout: "HK1:0", a status line, the 17 identity lines, a separator line, then "HK2:0",
// two status lines and the 13 address lines, or "HK2:1" and the reason for having no address.
// A person not found, or an empty user name or password, gives "HK1:1" and the reason.
#include "core/cp1254.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!line.empty() && line.back() == separator) parts.emplace_back();
    return parts;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool writeAnswer(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += bordro::utf8ToCp1254(line) + "\r\n";
    std::ofstream out("NVI.TXT", std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Kullanım: nvi-sorgu-ornek KULLANICI SIFRE TCKNO\n";
        return 2;
    }
    const std::string user = argv[1], password = argv[2], number = argv[3];
    try {
        if (std::filesystem::exists("NVI-CEVAP.TXT")) {
            std::filesystem::copy_file("NVI-CEVAP.TXT", "NVI.TXT", std::filesystem::copy_options::overwrite_existing);
            return 0;
        }
        if (user.empty() || password.empty())
            return writeAnswer({"HK1:1", "KULLANICI ADI VEYA ŞİFRE HATALI"}) ? 0 : 1;
        std::ifstream data("NVI-ORNEK.TXT");
        std::string line;
        while (std::getline(data, line)) {
            line = trimmed(line);
            if (line.empty() || line.front() == '#') continue;
            const std::vector<std::string> fields = split(line, '|');
            if (fields.size() < 17 || fields[0] != number) continue;
            std::vector<std::string> answer = {"HK1:0", "KAYIT BULUNDU"};
            answer.insert(answer.end(), fields.begin(), fields.begin() + 17);
            answer.push_back("-");
            if (fields.size() >= 30) {
                answer.insert(answer.end(), {"HK2:0", "ADRES BULUNDU", "-"});
                answer.insert(answer.end(), fields.begin() + 17, fields.begin() + 30);
            } else {
                answer.insert(answer.end(), {"HK2:1", "ADRES BİLGİSİ BULUNAMADI"});
            }
            return writeAnswer(answer) ? 0 : 1;
        }
        return writeAnswer({"HK1:1", "KAYIT BULUNAMADI"}) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "nvi-sorgu-ornek: " << e.what() << "\n";
        return 1;
    }
}
