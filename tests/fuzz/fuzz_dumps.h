// Listings of what the readers fill, for the round-trip comparison.
#pragma once

#include <string>

#include "core/model/field_value.h"
#include "core/formats/nvalue_file.h"
#include "core/model/project.h"
#include "core/formats/stratum_file.h"
#include "fuzz_util.h"

namespace fuzz {

inline Dump dumpLog(const nchi::BoringLog& log) {
    Dump d;
    d.text("SiteTitle", log.SiteTitle).text("PointNo", log.PointNo).single("GroundHeight", log.GroundHeight);
    d.text("TestDate0", log.TestDate[0]).text("TestDate1", log.TestDate[1]).text("Tester", log.Tester);
    d.integer("MaxBlows", log.MaxBlows).text("Notes", log.Notes).integer("RowCount", log.RowCount);
    // rows up to the last one that holds anything (all rows after it are 0)
    int last = 0;
    for (int r = 1; r <= log.maxData(); ++r) {
        const size_t i = static_cast<size_t>(r);
        if (log.Depth[i] != 0 || log.Blows[i] != std::array<int, 7>{} || log.Pen[i] != std::array<int, 7>{}) last = r;
    }
    d.integer("rows listed", last);
    for (int r = 1; r <= last; ++r) {
        const size_t i = static_cast<size_t>(r);
        const std::string row = "row " + std::to_string(r) + " ";
        d.single(row + "Depth", log.Depth[i]);
        for (size_t k = 0; k < 7; ++k) {
            d.integer(row + "Blows" + std::to_string(k), log.Blows[i][k]);
            d.integer(row + "Pen" + std::to_string(k), log.Pen[i][k]);
        }
    }
    return d;
}

inline Dump dumpLayers(const nchi::LayerTable& t) {
    Dump d;
    for (size_t k = 0; k < t.LayerBottom.size(); ++k) {
        d.single("LayerBottom" + std::to_string(k), t.LayerBottom[k]);
        d.text("LayerName" + std::to_string(k), t.LayerName[k]);
    }
    return d;
}

// The rows a stratum classification file keeps (the first 20), with the
// spare row empty: a table read from exchange data may hold more.
inline Dump dumpClmRows(nchi::LayerTable t) {
    t.LayerBottom.resize(nchi::kLayerRows + 1);
    t.LayerName.resize(nchi::kLayerRows + 1);
    t.LayerBottom[nchi::kLayerRows] = 0.0f;
    t.LayerName[nchi::kLayerRows].clear();
    return dumpLayers(t);
}

// Everything a histogram settings file holds, and the fields it does not
// hold, which must come through untouched.
inline Dump dumpProject(const nchi::NchiProject& p) {
    Dump d;
    d.text("FigName", p.FigName).integer("FigNamePos", p.FigNamePos).integer("DrawDir", p.DrawDir);
    d.single("HistPitch0", p.HistPitch[0]).single("HistPitch1", p.HistPitch[1]);
    d.single("PageMargin0", p.PageMargin[0]).single("PageMargin1", p.PageMargin[1]);
    d.integer("FigReserved", p.FigReserved).integer("YAxisMode", p.YAxisMode);
    d.integer("StDevMode", p.StDevMode).integer("TypicalN", p.TypicalN);
    d.text("HeaderText", p.HeaderText).integer("HeaderPos", p.HeaderPos).text("HeaderFont", p.HeaderFont);
    d.single("HeaderSize", p.HeaderSize).single("HeaderVtune", p.HeaderVtune);
    d.text("FooterText", p.FooterText).integer("FooterPos", p.FooterPos).text("FooterFont", p.FooterFont);
    d.single("FooterSize", p.FooterSize).single("FooterVtune", p.FooterVtune);
    for (size_t i = 0; i < p.Borings.size(); ++i) {
        const std::string n = "boring " + std::to_string(i + 1) + " ";
        d.text(n + "NFile", p.Borings[i].NFile).text(n + "ClmFile", p.Borings[i].ClmFile);
        d.text(n + "WaterDepth", nchi::TextOf(p.Borings[i].WaterDepth));
    }
    for (size_t i = 0; i < p.Strata.size(); ++i) {
        const auto& s = p.Strata[i];
        const std::string n = "stratum " + std::to_string(i + 1) + " ";
        d.text(n + "Name", s.Name).integer(n + "PitchMode", s.PitchMode);
        d.single(n + "ClassWidth", s.ClassWidth).single(n + "ClassMax", s.ClassMax);
        d.integer(n + "BarWidthMode", s.BarWidthMode).text(n + "FreePitch", s.FreePitch);
        d.single(n + "NMaxConv", s.NMaxConv).integer(n + "IgnoreZeroPen", s.IgnoreZeroPen);
        d.integer(n + "BarColor", s.BarColor).integer(n + "RelDensityScale", s.RelDensityScale);
        d.integer(n + "ConsistencyScale", s.ConsistencyScale);
        d.integer(n + "Members", static_cast<int>(s.Members.size()));
        for (size_t k = 0; k < s.Members.size(); ++k) d.text(n + "Member" + std::to_string(k + 1), s.Members[k]);
        d.text(n + "GammaT", nchi::TextOf(s.GammaT)).text(n + "GammaSat", nchi::TextOf(s.GammaSat));
        d.text(n + "Fc", nchi::TextOf(s.Fc)).text(n + "D50", nchi::TextOf(s.D50));
    }
    d.integer("EarthquakeType", p.EarthquakeType).text("Khg", nchi::TextOf(p.Khg));
    d.text("ProjectTitle", p.ProjectTitle).text("OwnerCaption", p.OwnerCaption);
    return d;
}

// A file of another program read through the N-value and stratum readers,
// saved as an N-value and a stratum file (the editors' save of an opened
// import) and read again: the saved files must hold what was read. `what`
// names the kind of file in a fault's report.
inline void checkSavedAsOwnFiles(const std::string& in, const std::string& what) {
    nchi::BoringLog log;
    if (nchi::ReadNValueFile(in, log).ok()) {
        const std::string out = pathOf("out.NCH");
        if (nchi::WriteNValueFile(out, log)) {
            nchi::BoringLog again;
            const nchi::ReadResult r = nchi::ReadNValueFile(out, again);
            const std::string step = what + " saved as N-value file";
            requireRead(step.c_str(), r.status);
            if (!r.ok()) fail(step.c_str(), "not recognised");
            requireSame(step.c_str(), dumpLog(log), dumpLog(again));
            removeFile(out);
        }
    }

    nchi::LayerTable table;
    if (nchi::ReadStratumFile(in, table).ok()) {
        // a table never holds fewer rows than a stratum file
        if (table.rows() < static_cast<size_t>(nchi::kLayerRows)) fail((what + " layers").c_str(), "table shrank");
        const std::string out = pathOf("out.CLM");
        if (nchi::WriteStratumFile(out, table)) {
            nchi::LayerTable again;
            const nchi::ReadResult r = nchi::ReadStratumFile(out, again);
            const std::string step = what + " saved as stratum file";
            requireRead(step.c_str(), r.status);
            if (!r.ok()) fail(step.c_str(), "not recognised");
            // a stratum file holds its 20 rows: only those are compared
            requireSame(step.c_str(), dumpClmRows(table), dumpLayers(again));
            removeFile(out);
        }
    }
}

}  // namespace fuzz
