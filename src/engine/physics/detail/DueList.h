#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine::PhysicsDetail {

// Records in the order they were made: by their serials.
template <class Record> bool MadeEarlier(const Record* a, const Record* b) {
    return a->serial < b->serial;
}

// The records that something happened to since the list was last taken, so that a step or a query
// visits those rather than every record. They come out each once and in the order the records were
// made (their serials), which is the order a pass over every record would meet them in.
template <class Record> class DueList {
public:
    void Add(Record* record) {
        _due.push_back(record);
        _sorted = false;
    }
    void Forget(const Record* record) { std::erase(_due, record); }

    const std::vector<Record*>& Sorted() {
        if (!_sorted) {
            std::sort(_due.begin(), _due.end(), MadeEarlier<Record>);
            _due.erase(std::unique(_due.begin(), _due.end()), _due.end());
            _sorted = true;
        }
        return _due;
    }
    std::vector<Record*> Take() {
        Sorted();
        return std::exchange(_due, {});
    }

private:
    std::vector<Record*> _due;
    bool _sorted = true;
};

} // namespace Engine::PhysicsDetail
