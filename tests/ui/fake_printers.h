// A printer service for the window tests: printers with the values they
// report and the values they support, no system printer involved. Every
// print job becomes a PDF file job-1.pdf, job-2.pdf, … in a folder of the
// test's choosing, so a test can count the jobs and look at their pages.
#pragma once

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/printer_codes.h"
#include "render/printer_service.h"

namespace nchi::test {

class FakePrinterService : public PrinterService {
public:
    struct Printer {
        PrinterDevice device;
        PrinterValues defaults;        // what the printer reports when chosen
        std::set<int> bins{7};         // bin codes it supports
        std::set<int> sizes{};         // paper codes it supports; empty: all 1 … 15
    };
    std::vector<Printer> installed;
    std::string defaultName;
    QString jobDir;  // where the jobs are written; empty: jobs go nowhere
    int jobs = 0;
    std::vector<std::string> log;  // "select X", "size 9", … in call order

    std::vector<PrinterDevice> Printers() override {
        std::vector<PrinterDevice> out;
        for (const Printer& p : installed) out.push_back(p.device);
        return out;
    }
    std::string DefaultPrinterName() override { return defaultName; }
    void FollowDefault() override {
        log.push_back("default");
        if (!Select(defaultName)) current_ = -1;
    }
    bool Select(const std::string& name) override {
        for (size_t i = 0; i < installed.size(); ++i)
            if (installed[i].device.Name == name) {
                current_ = static_cast<int>(i);
                values_ = installed[i].defaults;
                log.push_back("select " + name);
                return true;
            }
        return false;
    }
    bool HasCurrent() override { return current_ >= 0; }
    PrinterDevice Current() override { return current_ >= 0 ? cur().device : PrinterDevice{}; }
    PrinterValues CurrentValues() override { return values_; }
    bool SetPaperSize(int code) override {
        if (current_ < 0 || code < 1 || code > 15) return false;
        if (!cur().sizes.empty() && !cur().sizes.count(code)) return false;
        values_.PaperSize = code;
        log.push_back("size " + std::to_string(code));
        return true;
    }
    bool SetPaperBin(int code) override {
        if (current_ < 0 || !cur().bins.count(code)) return false;
        values_.PaperBin = code;
        log.push_back("bin " + std::to_string(code));
        return true;
    }
    bool SetCopies(int copies) override {
        if (current_ < 0 || copies < 1 || copies > 999) return false;
        values_.Copies = copies;
        log.push_back("copies " + std::to_string(copies));
        return true;
    }
    bool SetOrientation(int code) override {
        if (current_ < 0 || (code != 1 && code != 2)) return false;
        values_.Orientation = code;
        log.push_back("orient " + std::to_string(code));
        return true;
    }
    std::unique_ptr<QPrinter> MakePrinter() override {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        const int code = values_.PaperSize >= 1 && values_.PaperSize <= 15 ? values_.PaperSize : 9;
        p->setPageSize(PageSizeOf(PaperByCode(code)));
        p->setPageOrientation(values_.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        p->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        if (current_ >= 0 && !jobDir.isEmpty()) {
            ++jobs;
            p->setOutputFileName(QDir(jobDir).filePath(QStringLiteral("job-%1.pdf").arg(jobs)));
        } else if (current_ >= 0) {
            ++jobs;
            p->setOutputFileName(QDir::temp().filePath(QStringLiteral("nchi-fake-job.pdf")));
        }
        return p;
    }

    // A service with one A4 portrait printer "Fake" as default.
    static std::unique_ptr<FakePrinterService> withOnePrinter() {
        auto s = std::make_unique<FakePrinterService>();
        s->installed.push_back({{"Fake", "Fake Driver 1.0", "机の横"}, {9, 7, 1, 1}, {7}, {}});
        s->defaultName = "Fake";
        s->FollowDefault();
        s->log.clear();
        return s;
    }

private:
    Printer& cur() { return installed[static_cast<size_t>(current_)]; }
    int current_ = -1;
    PrinterValues values_;
};

}  // namespace nchi::test
