// The runtime's lists emptied one item at a time, at the scale of a card or a photo set:
// a collection of N items cleared, a component list that owns N components cleared (as a
// thumbnail list is), N components freed one by one while a component list holds them, and
// an owner of N components freed. Each case runs with 2,000 and 20,000 items; after the runs
// each case's CPU time at 20,000 is printed as a ratio of its time at 2,000 (10 is linear).
#include "Rtl.Classes.h"
#include "Rtl.Lists.h"
#include "Rtl.Startup.h"
#include "StepTimes.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class TItem : public Rtl::TCollectionItem {
  RTL_CLASS(TItem, Rtl::TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
};
RTL_CLASS_IMPL(TItem)

// The CPU seconds per run, by case and number of items.
std::map<std::pair<std::string, int>, double> gCpu;

std::vector<Rtl::TComponent*> NewComponents(int Count, Rtl::TComponent* Owner) {
  std::vector<Rtl::TComponent*> components;
  for (int i = 0; i < Count; ++i) components.push_back(Rtl::New<Rtl::TComponent>(Owner));
  return components;
}

// Runs the case: Prepare makes the items (not timed), Empty takes them away (timed).
template <class TPrepared>
void RunCase(benchmark::State& State, const char* Name, std::function<TPrepared(int)> Prepare,
             std::function<void(TPrepared&)> Empty) {
  const int count = int(State.range(0));
  Bench::TTimes total;
  for (auto _ : State) {
    State.PauseTiming();
    TPrepared prepared = Prepare(count);
    State.ResumeTiming();
    State.SetIterationTime(Bench::AddTime(total, [&] { Empty(prepared); }).Wall);
  }
  gCpu[{Name, count}] = total.Cpu / double(State.iterations());
  State.counters["cpu_s"] = gCpu[{Name, count}];
}

void BM_CollectionClear(benchmark::State& State) {
  RunCase<Rtl::TCollection*>(
      State, "collection cleared",
      [](int Count) {
        auto* collection = Rtl::New<Rtl::TCollection>(TItem::StaticClass());
        for (int i = 0; i < Count; ++i) collection->Add();
        return collection;
      },
      [](Rtl::TCollection*& Collection) { Rtl::FreeAndNil(Collection); });
}

void BM_OwningComponentListClear(benchmark::State& State) {
  RunCase<Rtl::TComponentList*>(
      State, "owning component list cleared",
      [](int Count) {
        auto* list = Rtl::New<Rtl::TComponentList>(true);
        for (Rtl::TComponent* component : NewComponents(Count, nullptr)) list->Add(component);
        return list;
      },
      [](Rtl::TComponentList*& List) { Rtl::FreeAndNil(List); });
}

struct TListed {
  Rtl::TComponentList* List = nullptr;
  std::vector<Rtl::TComponent*> Components;
};

void BM_ListedComponentsFreed(benchmark::State& State) {
  RunCase<TListed>(
      State, "listed components freed",
      [](int Count) {
        TListed listed{Rtl::New<Rtl::TComponentList>(false), NewComponents(Count, nullptr)};
        for (Rtl::TComponent* component : listed.Components) listed.List->Add(component);
        return listed;
      },
      [](TListed& Listed) {
        for (auto it = Listed.Components.rbegin(); it != Listed.Components.rend(); ++it) (*it)->Free();
        Rtl::FreeAndNil(Listed.List);
      });
}

void BM_OwnerFreed(benchmark::State& State) {
  RunCase<Rtl::TComponent*>(
      State, "owner freed",
      [](int Count) {
        auto* owner = Rtl::New<Rtl::TComponent>(nullptr);
        NewComponents(Count, owner);
        return owner;
      },
      [](Rtl::TComponent*& Owner) { Rtl::FreeAndNil(Owner); });
}

}  // namespace

BENCHMARK(BM_CollectionClear)->ArgName("items")->Arg(2000)->Arg(20000)->Iterations(3)->UseManualTime();
BENCHMARK(BM_OwningComponentListClear)->ArgName("items")->Arg(2000)->Arg(20000)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ListedComponentsFreed)->ArgName("items")->Arg(2000)->Arg(20000)->Iterations(3)->UseManualTime();
BENCHMARK(BM_OwnerFreed)->ArgName("items")->Arg(2000)->Arg(20000)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [key, cpu] : gCpu)
    if (key.second == 2000 && gCpu.count({key.first, 20000}) && cpu > 0)
      std::printf("%s: 20,000 items cost %.1f times 2,000 items (CPU)\n", key.first.c_str(),
                  gCpu[{key.first, 20000}] / cpu);
  return 0;
}
