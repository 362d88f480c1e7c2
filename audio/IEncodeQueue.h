#pragma once

class TTwSection;

// The kinds of job a sound file entry queues.
enum class TEncJobKind { Reload = 0, PlayRate = 1, Encode = 2, BitRate = 3 };

// Where the setters of a sound file entry queue their jobs; queuing marks the entry pending.
class IEncodeQueue {
public:
    virtual ~IEncodeQueue() = default;

    virtual void Enqueue(TEncJobKind kind, TTwSection* section) = 0;
    // The section is being destroyed: a queue that keeps jobs lets none of them reach it again.
    virtual void Withdraw(TTwSection* /*section*/) {}
};
