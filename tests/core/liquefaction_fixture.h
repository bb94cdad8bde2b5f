// Borings as the statistics run leaves them, made by hand for the
// liquefaction check: layers (bottom, name) and tests of 30 cm (top, blows)
// or 50/0, each in the layer its mid-depth lies in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/model/project.h"
#include "core/analysis/statistics.h"

namespace nchi::test {

struct LiquefactionBoringData {
    std::vector<std::pair<float, std::string>> layers;
    std::vector<std::pair<float, int>> tests;  // top, blows; blows < 0: 50 blows without penetration
};

inline void addLiquefactionBoring(NchiProject& p, StatisticsResult& st, size_t f, const std::string& name,
                                  const LiquefactionBoringData& b) {
    p.Borings[f].NFile = name + ".NCH";
    st.BoringName[f] = name;
    for (size_t i = 0; i < b.layers.size(); ++i) {
        st.Layers[f].LayerBottom[i] = b.layers[i].first;
        st.Layers[f].LayerName[i] = b.layers[i].second;
    }
    st.Tests[f].assign(1, BoringTest{});
    for (const auto& [top, blows] : b.tests) {
        BoringTest t;
        t.Top = top;
        t.PenSum = blows < 0 ? 0.0f : 30.0f;
        t.BlowSum = blows < 0 ? 50.0f : static_cast<float>(blows);
        t.Bottom = t.Top + t.PenSum / 100.0f;
        t.N = t.NConv = t.PenSum > 0 ? t.BlowSum : kNoPenetrationN;
        const float mid = (t.Top + t.Bottom) / 2;
        for (size_t i = 0; i < b.layers.size(); ++i)
            if (mid <= b.layers[i].first) {
                t.InLayer = true;
                t.LayerRow = static_cast<int>(i);
                t.Stratum = b.layers[i].second;
                break;
            }
        st.Tests[f].push_back(t);
    }
}

}  // namespace nchi::test
