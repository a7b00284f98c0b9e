// The system catalogue: every shipped matrix keeps what its list text promises.
#include "generation/systeme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generation/binomial.h"

namespace {

using Matrix = std::vector<std::vector<int>>;

// Keys whose catalogue row count cannot keep the guarantee: catalogue R -> shipped R.
// The keys 57..68 share the matrices of 45..56.
const std::map<int, std::pair<int, int>> kCorrected = {
    {32, {196, 199}},
};

// Keys beyond the reduced ones read from the most recently built full matrix, so it is built for
// this entry's wz and row length before reading. Rows and columns count from 1.
Matrix rowsOf(int key) {
  const kw::SystemEntry e = kw::entry(key);
  const int k = kw::rowLength(key);
  if (key > kw::kReducedSystemCount) kw::buildFullMatrix(e.wz, k);
  Matrix m;
  for (int r = 1; r <= e.r; ++r) {
    std::vector<int> row;
    for (int c = 1; c <= k; ++c) row.push_back(kw::position(key, r, c));
    m.push_back(row);
  }
  return m;
}

// Rows are written with spaces between positions and "; " after each row, which is the form the
// KnownMatrices strings use.
std::string text(const Matrix& m) {
  std::string s;
  for (const auto& row : m) {
    for (std::size_t i = 0; i < row.size(); ++i) s += (i ? " " : "") + std::to_string(row[i]);
    s += "; ";
  }
  return s;
}

// Sets of size t that lie in no row; positions 1..v.
long uncovered(int v, int t, const Matrix& m) {
  // The pick mask starts with t leading trues, and prev_permutation walks through every t-subset
  // of a row. Rows are ascending, so each subset is a sorted vector and duplicates across rows
  // collapse in the set. For example, v 4, t 2 with rows 123, 124 and 134 covers all 6 pairs, so
  // the result is 0. Rows are assumed to use only positions 1..v.
  std::set<std::vector<int>> covered;
  for (const auto& row : m) {
    std::vector<bool> pick(row.size(), false);
    std::fill(pick.begin(), pick.begin() + t, true);
    do {
      std::vector<int> s;
      for (std::size_t i = 0; i < row.size(); ++i)
        if (pick[i]) s.push_back(row[i]);
      covered.insert(s);
    } while (std::prev_permutation(pick.begin(), pick.end()));
  }
  return static_cast<long>(*kw::binomial(v, t)) - static_cast<long>(covered.size());
}

// Schönheim's lower bound on the rows of any covering of the t-sets of v points by k-sets.
long schoenheim(int v, int k, int t) {
  long bound = 1;
  // Each step divides by (k-i) and rounds up, working inwards from i = t-1. For v 35, k 3, t 2: i
  // = 1 gives ceil(34/2) = 17, and i = 0 gives ceil(35*17/3) = 199.
  for (int i = t - 1; i >= 0; --i) bound = ((v - i) * bound + (k - i) - 1) / (k - i);
  return bound;
}

// With mitBz the checked set size is trg minus bz. For example, key 38 has a 4er TrG with 2 BZ, so
// pairs of its 6 WZ are checked.
int guaranteedSetSize(const kw::SystemEntry& e) { return e.mitBz ? e.trg - e.bz : e.trg; }

TEST(SystemCatalogue, EveryReducedMatrixKeepsItsPromise) {
  for (int key = 1; key <= kw::kReducedSystemCount; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    const kw::SystemEntry e = kw::entry(key);
    const Matrix m = rowsOf(key);
    ASSERT_GT(e.r, 0);
    // Reading one row past the count must give 0, so the matrix holds no row beyond r.
    EXPECT_EQ(kw::position(key, e.r + 1, 1), 0) << "matrix longer than its row count";
    std::vector<int> uses(e.wz + 1, 0);
    for (const auto& row : m) {
      // Sorted with no equal neighbours means each row is strictly ascending.
      ASSERT_TRUE(std::is_sorted(row.begin(), row.end()) && std::adjacent_find(row.begin(), row.end()) == row.end())
          << text({row});
      ASSERT_TRUE(row.front() >= 1 && row.back() <= e.wz) << text({row});
      for (int p : row) ++uses[p];
    }
    // uses is indexed by position 1..wz, and index 0 is left out of the count.
    EXPECT_EQ(std::count(uses.begin() + 1, uses.end(), 0), 0) << "a position is in no row";
    EXPECT_EQ(std::set<std::vector<int>>(m.begin(), m.end()).size(), m.size()) << "repeated row";
    // A trg of 0 means there is no guarantee, so coverage is not checked.
    if (e.trg > 0) {
      EXPECT_EQ(uncovered(e.wz, guaranteedSetSize(e), m), 0);
    }
  }
}

TEST(SystemCatalogue, RowCountsDifferFromTheCatalogueOnlyWhereListed) {
  for (int key = 1; key <= kw::kSystemCount; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    const kw::SystemEntry ours = kw::entry(key);
    const kw::SystemEntry published = kw::catalogueEntry(key);
    EXPECT_EQ(ours.wz, published.wz);
    EXPECT_EQ(ours.bz, published.bz);
    EXPECT_EQ(ours.trg, published.trg);
    EXPECT_EQ(ours.mitBz, published.mitBz);
    const auto corrected = kCorrected.find(key);
    if (corrected == kCorrected.end()) {
      EXPECT_EQ(ours.r, published.r);
      continue;
    }
    // For a listed key, the catalogue must still have the first count and the shipped matrix the
    // second. The shipped count must be larger and must not fall below the Schönheim bound.
    EXPECT_EQ(published.r, corrected->second.first);
    EXPECT_EQ(ours.r, corrected->second.second);
    EXPECT_GT(ours.r, published.r);
    EXPECT_GE(ours.r, schoenheim(ours.wz, kw::rowLength(key), guaranteedSetSize(ours)));
  }
}

TEST(SystemCatalogue, Key32CannotKeepItsGuaranteeWithTheCataloguesRows) {
  const kw::SystemEntry e = kw::catalogueEntry(32);
  // The rows of three here match key 32's list text. The catalogue's 196 rows are below the bound
  // of 199 for covering the pairs of 35 positions, so no matrix of that size can cover them.
  EXPECT_LT(e.r, schoenheim(e.wz, 3, 2));
}

TEST(SystemCatalogue, FullSystemsHaveEveryKSetAsARow) {
  for (int key = kw::kReducedSystemCount + 1; key <= kw::kSystemCount; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    const kw::SystemEntry e = kw::entry(key);
    const int k = kw::rowLength(key);
    EXPECT_EQ(e.trg, k);
    EXPECT_EQ(e.r, *kw::binomial(e.wz, k));
    const Matrix m = rowsOf(key);
    // Sorting rows lexicographically without equal neighbours, combined with r = C(wz, k) and full
    // coverage, leaves each k-set appearing exactly once.
    EXPECT_TRUE(std::is_sorted(m.begin(), m.end()) && std::adjacent_find(m.begin(), m.end()) == m.end());
    EXPECT_EQ(uncovered(e.wz, k, m), 0);
  }
}

TEST(SystemCatalogue, SharedMatricesAreTheSame) {
  // Each pair is a key and the base key whose rows and WZ it must repeat.
  const std::pair<int, int> pairs[] = {{38, 3},  {39, 6},  {40, 9},  {41, 12}, {42, 15}, {57, 45},
                                       {58, 46}, {59, 47}, {60, 48}, {61, 49}, {62, 50}, {63, 51},
                                       {64, 52}, {65, 53}, {66, 54}, {67, 55}, {68, 56}};
  for (const auto& [key, base] : pairs) {
    EXPECT_EQ(kw::entry(key).wz, kw::entry(base).wz);
    EXPECT_EQ(text(rowsOf(key)), text(rowsOf(base))) << "keys " << key << " and " << base;
  }
}

TEST(SystemCatalogue, SystemsWithoutGuaranteeSpreadThePositionsEvenly) {
  // From key 139 up, the systems carry no guarantee. Across all positions, the counts of rows
  // using each position may differ by at most one.
  for (int key = 139; key <= kw::kReducedSystemCount; ++key) {
    if (key == 201) continue;  // its layout is taken over as it is (see the rows test)
    SCOPED_TRACE("key " + std::to_string(key));
    const kw::SystemEntry e = kw::entry(key);
    ASSERT_EQ(e.trg, 0);
    // Here uses is indexed by p - 1, because position 1 maps to slot 0.
    std::vector<int> uses(e.wz, 0);
    for (const auto& row : rowsOf(key))
      for (int p : row) ++uses[p - 1];
    const auto [lo, hi] = std::minmax_element(uses.begin(), uses.end());
    EXPECT_LE(*hi - *lo, 1);
  }
}

TEST(SystemCatalogue, KnownMatrices) {
  const std::pair<int, const char*> cases[] = {
      {1, "1 2 3; 1 2 4; 1 3 4; "},
      {86, "1 2 3 4 5; 1 2 3 4 6; 1 2 3 5 6; "},
      {69, "1 2 3 4 5; 1 2 3 6 7; 1 4 5 6 7; 2 3 4 5 6; 2 3 4 5 7; "},
      {43,
       "1 3 4 5; 1 2 3 6; 1 2 5 6; 3 4 5 6; 2 3 4 5; 1 2 4 6; 3 4 5 7; 1 5 6 7; 2 3 6 7; 2 4 6 7; 1 2 5 7; "
       "1 3 4 7; "},
      {131, "1 2 3 4 5; 1 2 3 4 6; 1 2 3 5 6; 1 2 4 5 6; 1 3 4 5 6; "},
      {159, "1 2 6 7 8; 2 3 4 5 9; "},
      {201, "1 2 8 10 11; 1 6 7 8 10; 1 6 7 11 12; 2 3 4 5 9; "},
      {254, "1 2 3; 1 2 4; 1 2 5; 1 3 4; 1 3 5; 1 4 5; 2 3 4; 2 3 5; 2 4 5; 3 4 5; "},
  };
  for (const auto& [key, rows] : cases) EXPECT_EQ(text(rowsOf(key)), rows) << "key " << key;

  // Key 160: ten positions on two rows, each used once.
  std::vector<int> all;
  for (const auto& row : rowsOf(160)) all.insert(all.end(), row.begin(), row.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(SystemCatalogue, ListTexts) {
  const std::pair<int, const char*> cases[] = {
      {1, "4 WZ, 2 BZ, 3 R, 2er TrG"},
      {38, "6 WZ, 2 BZ, 6 R, 4er TrG mit BZ"},
      {139, "14 WZ, 0 BZ, 229 R ohne TrG"},
      {140, "32 WZ, 0 BZ, 28 R ohne TrG"},
      {244, "12 WZ, 0 BZ, 792 R, 5er TrG"},
      {268, "19 WZ, 2 BZ, 969 R, 3er TrG"},
      {32, "35 WZ, 2 BZ, 199 R, 2er TrG"},
      {57, "9 WZ, 1 BZ, 25 R, 4er TrG mit BZ"},
      {0, ""},
      {269, ""},
  };
  // Keys 0 and 269 give empty text.
  for (const auto& [key, expected] : cases) EXPECT_EQ(kw::listText(key), expected) << "key " << key;
}

TEST(SystemCatalogue, PositionOutsideAMatrixIsZero) {
  // The full matrix for 5 over 3 is built so that key 254 can be read. Key 268, which needs a
  // different size, reads 0.
  kw::buildFullMatrix(5, 3);
  const struct {
    int key, r, c;
  } cases[] = {
      {0, 1, 1},   {269, 1, 1}, {-3, 1, 1},  {1, 0, 1},    {1, 4, 1},   {1, 1, 0},
      {1, 1, 4},   {86, 1, 6},  {43, 13, 1}, {254, 11, 1}, {254, 1, 4}, {268, 1, 1},  // 268 needs 19 WZ
      {238, 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(kw::position(c.key, c.r, c.c), 0) << c.key << " " << c.r << " " << c.c;
  // Row 10 of key 254 is "3 4 5", so its third position is 5.
  EXPECT_EQ(kw::position(254, 10, 3), 5);
}

TEST(SystemCatalogue, FullMatrixIsEveryKSetInLexicographicOrder) {
  const struct {
    int wz, k;
    std::size_t rows;
    std::vector<std::uint8_t> first, last;
  } cases[] = {
      {19, 3, 969, {1, 2, 3}, {17, 18, 19}},
      {13, 4, 715, {1, 2, 3, 4}, {10, 11, 12, 13}},
      {12, 5, 792, {1, 2, 3, 4, 5}, {8, 9, 10, 11, 12}},
      {5, 5, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      {50, 5, 2118760, {1, 2, 3, 4, 5}, {46, 47, 48, 49, 50}},
  };
  // The cases include 50 over 5, with 2,118,760 rows, so the build and the row-by-row check must
  // scale that far.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wz) + " over " + std::to_string(c.k));
    const kw::PositionMatrix& m = kw::buildFullMatrix(c.wz, c.k);
    ASSERT_EQ(m.rows(), c.rows);
    EXPECT_EQ(m.row(0), c.first);
    EXPECT_EQ(m.row(m.rows() - 1), c.last);
    // Strictly increasing rows of ascending positions: with the count, every k-set exactly once.
    std::vector<std::uint8_t> previous;
    for (std::size_t i = 0; i < m.rows(); ++i) {
      std::vector<std::uint8_t> row = m.row(i);
      // greater_equal finds any neighbour pair that is not strictly rising, so finding none means
      // the row is strictly ascending.
      ASSERT_TRUE(std::adjacent_find(row.begin(), row.end(), std::greater_equal<>()) == row.end());
      if (i > 0) {
        // Each row must come strictly after the previous one. Together with the row count and the
        // first and last rows, this leaves every k-set exactly once.
        ASSERT_LT(previous, row);
      }
      previous = std::move(row);
    }
  }
}

TEST(SystemCatalogue, FullMatrixRefusesImpossibleSizesAndForgetsTheOldOne) {
  const std::pair<int, int> refused[] = {{10, 2}, {10, 6}, {4, 5}, {51, 3}, {0, 3}, {-1, 4}};
  for (const auto& [wz, k] : refused) {
    // 19 over 3 is built first so that each refused build can be seen to drop it, after which key
    // 268 reads 0.
    kw::buildFullMatrix(19, 3);
    EXPECT_EQ(kw::buildFullMatrix(wz, k).rows(), 0u) << wz << " over " << k;
    EXPECT_EQ(kw::position(268, 1, 1), 0);
  }
  kw::buildFullMatrix(19, 3);
  kw::buildFullMatrix(5, 3);
  // Building 5 over 3 replaces 19 over 3. Key 254's row 10 reads 3 in its first column, and key
  // 268 reads 0.
  EXPECT_EQ(kw::position(254, 10, 1), 3);
  EXPECT_EQ(kw::position(268, 11, 1), 0);
}

TEST(SystemCatalogue, BudgetItems) {
  const struct {
    int key, r;
    std::set<int> items;
  } cases[] = {
      {2, 4, {1}},    {245, 5, {1}},  {238, 6, {2}},   {205, 12, {2}}, {165, 13, {3}}, {45, 25, {3}},   {169, 26, {4}},
      {152, 49, {4}}, {153, 51, {5}}, {259, 120, {5}}, {249, 126, {}}, {261, 220, {}}, {242, 252, {6}}, {268, 969, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    // The row count is asserted first, so a change to the catalogue fails here before the budget
    // items are compared.
    ASSERT_EQ(kw::entry(c.key).r, c.r);
    // Items 0 to 7 are each checked, and a key must be in budget for exactly the listed items.
    // Keys with 126 and 220 rows are in none.
    for (int item = 0; item <= 7; ++item) EXPECT_EQ(kw::inBudget(c.key, item), c.items.count(item) == 1) << item;
  }
  EXPECT_FALSE(kw::inBudget(0, 1));
  EXPECT_FALSE(kw::inBudget(269, 6));
}

}  // namespace
