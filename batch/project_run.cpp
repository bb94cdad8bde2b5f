// nchi-batch on a project: the project read (or made of a delivered
// folder), the tables of the command line applied, the statistics run, and
// the paged outputs, the exports and the printing asked for.
#include "batch/batch.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/export_registry.h"
#include "batch/paper_outputs.h"
#include "core/model/app_settings.h"
#include "core/base/csv_table.h"
#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "core/base/fileio.h"
#include "core/base/version.h"
#include "core/formats/groundwater.h"
#include "core/formats/lab_tests.h"
#include "core/analysis/grouping.h"
#include "core/analysis/section_input.h"
#include "core/analysis/seismic_code_tables.h"
#include "core/model/moved_files.h"
#include "core/model/project.h"
#include "core/formats/settings_file.h"
#include "core/formats/soil_inputs.h"
#include "core/analysis/statistics.h"
#include "desktop/desktop.h"
#include "render/output_registry.h"


namespace nchi {

void ReportRead(std::ostream& err, const FileError& e) {
    err << "読み込めません: " << e.path << "（" << FileErrorMessage(e) << "）\n";
}

void ReportWrite(std::ostream& err, const std::string& path, const std::string& why) {
    err << "書き込めません: " << path << "（" << why << "）\n";
}

bool StepLines::report(std::string_view step, std::int64_t, std::int64_t total) {
    std::string line = "nchi-batch: ";
    if (!task_.empty()) line += task_ + ": ";
    line += step;
    if (total > 0 && step.find("ページ") != std::string_view::npos) line += " / " + std::to_string(total);
    if (line != last_) {
        err_ << line << "\n" << std::flush;
        last_ = std::move(line);
    }
    return true;
}

namespace {

constexpr const char* kNoStrata = "層別設定を行ってください｡";
constexpr const char* kNotSettingsFile = "ヒストグラム設定ファイルとして読めません";

// Reads the histogram settings file; an unknown first field is a failure too.
Status readProject(const std::string& path, NchiProject& project) {
    int version = 0;
    Status st = ReadSettingsFile(path, project, &version);
    project.ProjectPath = path;
    if (st && version == 0) return Status::failure(path, kNotSettingsFile);
    return st;
}

// --groups: the table applied to the project. False, with the reason on
// `err`, when the table cannot be read or used.
bool applyGroups(BatchJob& job) {
    const std::string& path = job.request.groupsPath;
    if (path.empty()) return true;
    if (const Status st = ApplyGroupsFile(job.project, path); !st) {
        job.err << "nchi-batch: 層名と地層名の表を使えません: " << path << ": " << FileErrorMessage(st.error) << "\n";
        return false;
    }
    return true;
}

// The exports asked for that the project run writes at `stage`, in the
// order of the registry.
void writeExports(BatchJob& job, ExportStage stage) {
    const ProjectExportInput in{job.request, job.settings, job.project, job.stats, job.err, job.progress};
    for (const ExportKind& kind : Exports())
        if (const std::string& path = ExportFileOf(job.request, kind);
            kind.Project && kind.Stage == stage && !path.empty()) {
            SetTask(job, path);
            if (!WriteGuarded(job.err, path, [&] { return kind.Project(in, path); })) job.fail();
        }
}

// Whether an export of `stage`, or one written without a named stratum,
// is asked for.
bool asksExports(const BatchRequest& request, ExportStage stage, bool withoutStrata = false) {
    return std::any_of(Exports().begin(), Exports().end(), [&](const ExportKind& kind) {
        return kind.Project && kind.Stage == stage && (!withoutStrata || kind.WithoutStrata) &&
               !ExportFileOf(request, kind).empty();
    });
}

// Says once how many layer names and tests no named stratum takes.
void reportUnclassified(const BatchJob& job) {
    if (const std::string text = UnclassifiedText(UnclassifiedOf(job.project, job.stats)); !text.empty())
        job.err << text << "\n";
}

// --section: the borings named, in order, become the project's current
// section (a section of the same borings kept already is taken again).
// Without it the section's page and drawing draw the project's current
// section. False, with every name refused and why (or why there is no
// section) on the error stream, when a section is asked for and cannot be
// drawn: nothing is written then.
bool takeSection(BatchJob& job) {
    const BatchRequest& r = job.request;
    const bool drawn = r.outputFiles.count("section") > 0 || !ExportFileOf(r, "section-dxf").empty();
    if (r.sectionNames.empty()) {
        if (!drawn) return true;
        const ProjectSection section = MakeProjectSection(job.project);
        if (section.Drawn) return true;
        job.err << "断面図を描けません: " << section.Problem << "\n";
        return false;
    }
    const std::vector<std::string> names = SectionNamesOf(r.sectionNames);
    const ChosenSection chosen = ChooseSection(SectionSources(job.project), names);
    if (!chosen.ok()) {
        job.err << "--section の断面を作れません:\n";
        for (const SectionRefusal& refusal : chosen.Refused)
            job.err << "  " << (refusal.Name.empty() ? refusal.Reason : refusal.Name + ": " + refusal.Reason) << "\n";
        return false;
    }
    if (PutSection(job.project, names) < 0) {
        job.err << "--section の断面を作れません: 断面は " << kSectionCount << " までです\n";
        return false;
    }
    return true;
}

// --from-delivery: the project of a new start with the usable borings of
// the delivered folder, its strata named by --groups or else by the
// proposal, saved as --save-project. kBatchFailed when no boring could be
// taken, kBatchUsage when the --groups table cannot be used (nothing is
// saved then).
int projectFromDelivery(BatchJob& job) {
    const BatchRequest& r = job.request;
    Delivery delivery;
    if (const Status st = ReadDelivery(r.deliveryPath, delivery, job.progress); !st) {
        ReportRead(job.err, st.error);
        return kBatchFailed;
    }
    if (!delivery.IndexProblem.empty())
        job.err << "索引が読めないため DATA フォルダのファイルを取り込みます: " << delivery.IndexProblem << "\n";
    const DeliveryChoice choice = ChooseBorings(delivery);
    if (const std::string text = LeftOutText(delivery, choice.LeftOut); !text.empty()) job.err << text << "\n";
    if (const std::string text = LabLeftOutText(delivery, choice.Taken); !text.empty()) job.err << text << "\n";
    if (choice.Taken.empty()) {
        job.err << "取り込めるボーリングがありません: " << r.deliveryPath << "\n";
        return kBatchFailed;
    }
    // as a new project at start-up: the remembered settings stay, the figure and strata are new
    if (job.project.HeaderText.empty()) job.project.HeaderText = job.project.OwnerCaption;
    TakeDelivery(job.project, delivery, choice);
    if (!r.groupsPath.empty()) {
        // the table names the strata instead of the proposal, in its order
        ResetStrata(job.project);
        if (!applyGroups(job)) return kBatchUsage;
    }
    if (!takeSection(job)) return kBatchUsage;
    if (r.saveProjectPath.empty()) return kBatchOk;  // drawn as a section only
    job.project.ProjectPath = QFileInfo(QString::fromStdString(r.saveProjectPath)).absoluteFilePath().toStdString();
    if (const Status st = WriteSettingsFile(r.saveProjectPath, job.project); !st) {
        ReportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
    return kBatchOk;
}

// The inputs of the liquefaction check: a blank groundwater depth from the
// boring's exchange file, then the tables and values of the command line
// over the project's. False (reported) when a table cannot be read or
// applied.
bool takeLiquefactionInputs(BatchJob& job) {
    const BatchRequest& r = job.request;
    FillBlankWaterDepths(job.project);
    FillBlankLabLists(job.project);
    const auto apply = [&](const std::string& path, Status (*fn)(const CsvTable&, const std::string&, NchiProject&)) {
        if (path.empty()) return true;
        CsvTable table;
        Status st = ReadCsvTable(path, table);
        if (st) st = fn(table, path, job.project);
        if (!st) ReportRead(job.err, st.error);
        return st.ok;
    };
    if (!apply(r.soilTablePath, ApplySoilTable) || !apply(r.groundwaterPath, ApplyGroundwaterTable)) return false;
    if (r.earthquakeType) job.project.EarthquakeType = *r.earthquakeType;
    if (r.khg) job.project.Khg = *r.khg;
    if (r.edition) job.project.CodeEdition = *r.edition;
    if (r.regionClass) {
        if (r.khg) {
            job.err << "nchi-batch: --khg と --region-class は同時に指定できません\n";
            return false;
        }
        // khgL from the table: a khgL the project holds gives way
        job.project.Khg.reset();
        job.project.RegionClass = *r.regionClass;
        if (!RegionFactor(job.project.CodeEdition, *r.regionClass, 1)) {
            job.err << "nchi-batch: 地域区分 " << *r.regionClass << " は"
                    << (job.project.CodeEdition == kEdition2012 ? "平成24年" : "平成29年") << "の区分にありません\n";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

int runUnguarded(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programDir) {
    BatchRequest request;
    const std::string usage = ParseBatchArgs(args, request);
    if (!usage.empty()) {
        err << "nchi-batch: " << usage << "\n" << "使い方は nchi-batch --help で表示します。\n";
        return kBatchUsage;
    }
    if (request.help) {
        out << BatchUsageText();
        return kBatchOk;
    }
    if (request.version) {
        out << "nchi-batch " << kVersion << "\n";
        return kBatchOk;
    }

    BatchJob job{request, err, {}, {}, {}, {}, false, nullptr};
    StepLines stepLines(err);
    if (request.progress) job.progress = &stepLines;
    SetDefaults(job.settings, job.project);
    const auto applySwitches = [&] {
        // the switches given override the remembered ones
        for (const auto& [field, on] : request.switches) {
            const FieldRef ref = FieldInfoOf(field).ref(job.project, job.settings, 0);
            if (int* const* value = std::get_if<int*>(&ref)) **value = on;
        }
    };
    job.project.ProgramDir = programDir.empty() ? SettingsFolder(false) : programDir;
    const std::string iniPath =
        request.settingsPath.empty() ? job.project.ProgramDir + kSettingsFileName : request.settingsPath;
    if (!request.settingsPath.empty() || fileExists(iniPath)) {
        const Status st = ReadAppSettings(iniPath, job.settings, job.project);
        if (!st.ok || !fileExists(iniPath)) {
            ReportRead(err, st.ok ? FileError{iniPath, QFileInfo::exists(QString::fromStdString(iniPath))
                                                           ? msg::kNotRegularFile
                                                           : msg::kNoSuchFile}
                                  : st.error);
            job.fail();
        }
    }
    if (request.region.asked()) {
        applySwitches();
        return RunRegionBatch(request, job.settings, job.project, ChoosePage(job).layout(), err, job.progress);
    }
    if (!request.deliveryPath.empty()) {
        if (const int status = projectFromDelivery(job); status != kBatchOk) return status;
        writeExports(job, ExportStage::Strata);
        if (request.outputFiles.empty() && !asksExports(request, ExportStage::Results) && !request.print) {
            job.stats = RunStatistics(job.project, job.settings.MaxData);
            reportUnclassified(job);
            return job.failed ? kBatchFailed : kBatchOk;
        }
    } else {
        if (const Status st = readProject(request.projectPath, job.project); !st) {
            ReportRead(err, st.error);
            return kBatchFailed;
        }
        // Files named as on the machine the project was made on are looked for
        // beside the settings file; each replacement is named.
        const std::string folder = QFileInfo(QString::fromStdString(request.projectPath)).absolutePath().toStdString();
        for (const MovedFile& m : FindMovedProjectFiles(job.project, folder))
            err << "見つからないため同じ名前のファイルを使います: " << m.named << " → " << m.found << "\n";
        for (const MovedLabList& m : FindMovedLabLists(job.project))
            err << "見つからないため交換用データのフォルダの土質試験ファイルを使います: " << m.Named << " → " << m.Found << "\n";
        if (!applyGroups(job)) return kBatchUsage;
        if (!takeSection(job)) return kBatchUsage;
        writeExports(job, ExportStage::Strata);
    }
    if (!takeLiquefactionInputs(job)) return kBatchUsage;
    // The figure and the sheet need a named stratum; the list is written
    // without one.
    const bool needsStrata = !request.outputFiles.empty() || request.print;
    if (needsStrata && NamedStrataCount(job.project) == 0) {
        err << kNoStrata << "\n";
        if (!asksExports(request, ExportStage::Results, true)) return kBatchFailed;
        job.fail();
    }
    const bool drawable = NamedStrataCount(job.project) > 0;

    SetTask(job, std::string());
    if (job.progress)
        job.stats = *RunStatistics(job.project, job.settings.MaxData, *job.progress);  // never stopped
    else
        job.stats = RunStatistics(job.project, job.settings.MaxData);
    for (const FileError& e : job.stats.Problems) {
        ReportRead(err, e);
        job.fail();
    }
    for (const FileError& e : job.stats.LabLeftOut) err << "土質試験の試料を除きました: " << e.path << ": " << e.description << "\n";
    reportUnclassified(job);
    job.page = ChoosePage(job);
    applySwitches();

    for (const OutputKind& kind : Outputs())
        if (const auto file = request.outputFiles.find(kind.Id); drawable && file != request.outputFiles.end())
            if (!WriteGuarded(err, file->second, [&] {
                    WritePagedOutput(job, kind, file->second);
                    return true;
                }))
                job.fail();
    writeExports(job, ExportStage::Results);
    if (drawable && request.print) PrintAllOutputs(job);
    return job.failed ? kBatchFailed : kBatchOk;
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir) {
    // a failure no step reported ends the run, said on standard error
    try {
        return runUnguarded(args, out, err, programDir);
    } catch (...) {
        err << "nchi-batch: 処理を中断しました（" << ExceptionReason(std::current_exception()) << "）\n";
        return kBatchFailed;
    }
}

}  // namespace nchi
