// Small builders shared by the figure tests: a project on the 200 × 287 mm
// page with left margin 30, top margin 10 and pitches 5 / 10, statistics
// made from class counts, and look-ups in a recording.
#pragma once

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "render/figure.h"
#include "render/recording_surface.h"

namespace nchi::testing {

inline constexpr float kPageW = 200, kPageH = 287;

inline NchiProject pageProject() {
    NchiProject p;
    p.PageMargin = {30, 10};
    p.HistPitch = {5, 10};
    p.OwnerCaption = "";
    return p;
}

// PitchMode 0 is paired with a class width and a maximum; freeList sets PitchMode 1 and gives its
// classes as a list string instead.
inline StratumSetting equalPitch(float width, float max) {
    StratumSetting s;
    s.Name = "砂質土";
    s.PitchMode = 0;
    s.ClassWidth = width;
    s.ClassMax = max;
    return s;
}

inline StratumSetting freeList(const std::string& list, int barWidthMode) {
    StratumSetting s;
    s.Name = "粘性土";
    s.PitchMode = 1;
    s.FreePitch = list;
    s.BarWidthMode = barWidthMode;
    return s;
}

// Statistics of a stratum with the given class counts (missing classes 0).
inline StratumStats statsWithCounts(const StratumSetting& s, std::vector<int> counts, float mean = 10,
                                    float sd = 2) {
    StratumStats st;
    // Must run before the resize below, which takes the number of classes from LastClass.
    ComputeClassBounds(s, st);
    // Pads short counts with zeros and also cuts off counts past LastClass, so those never enter
    // Count. The max keeps a negative class number from becoming a huge size.
    counts.resize(static_cast<size_t>(std::max(st.LastClass + 1, 0)), 0);
    st.ClassCount = counts;
    st.Count = std::accumulate(counts.begin(), counts.end(), 0);
    st.ClassFreq.assign(counts.size(), 0.0f);
    // Mean and deviation are taken as passed, not worked out from the counts, so the two need not
    // agree.
    st.Mean = mean;
    st.StDev = sd;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (st.Count > 0) st.ClassFreq[k] = static_cast<float>(counts[k]) / static_cast<float>(st.Count);
        // Strictly greater, so the lowest class wins a tie: counts 2, 4, 4 give 0.2, 0.4, 0.4 and
        // ModeClass 1.
        if (st.ClassFreq[k] > st.ModeFreq) {
            st.ModeFreq = st.ClassFreq[k];
            st.ModeClass = static_cast<int>(k);
        }
        st.MaxClassCount = std::max(st.MaxClassCount, counts[k]);
    }
    return st;
}

// Returns copies in the order they were recorded, so tests may index them by drawing order.
inline std::vector<Primitive> ofKind(const RecordingSurface& s, PrimitiveKind kind) {
    std::vector<Primitive> out;
    for (const Primitive& p : s.primitives)
        if (p.kind == kind) out.push_back(p);
    return out;
}

// An empty recording also passes, so a test should check separately that something was drawn.
inline bool allFinite(const RecordingSurface& s) {
    return std::all_of(s.primitives.begin(), s.primitives.end(), [](const Primitive& p) {
        return std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2) &&
               std::isfinite(p.sizePt);
    });
}

}  // namespace nchi::testing
