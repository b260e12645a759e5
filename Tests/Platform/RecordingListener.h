/*
 * Test listener for audio events: Notify keeps only completion events, storing each audio id and
 * the thread it came on under a mutex. reported and reportThreads return copies taken under the
 * same lock, so a test thread can poll them while the audio thread adds reports. Other event types
 * get OK without being consumed.
 */
#ifndef TESTS_AUDIO_RECORDINGLISTENER_H
#define TESTS_AUDIO_RECORDINGLISTENER_H

#include <CAudioEventMessage.h>
#include <IEventListener.h>

#include <mutex>
#include <thread>
#include <vector>

// Records the ids of completion reports, and the threads they came on.
class RecordingListener : public Quendral::Kavo::IEventListener {
public:
    explicit RecordingListener(Quendral::Kavo::tEventType type = Quendral::Kavo::kAllAudioEvents)
        : IEventListener(&type, 1)
    {
    }

    Quendral::Kavo::tEventStatus Notify(const Quendral::Kavo::CEventMessage& message) override
    {
        if (message.GetEventType() != Quendral::Kavo::kAudioCompletedEvent) {
            return Quendral::Kavo::kEventStatusOK;
        }
        // The event type was checked above, so the message is a CAudioEventMessage.
        const auto& audio = static_cast<const Quendral::Kavo::CAudioEventMessage&>(message);
        std::lock_guard<std::mutex> guard(lock);
        ids.push_back(audio.GetAudioID());
        threads.push_back(std::this_thread::get_id());
        return Quendral::Kavo::kEventStatusOKConsumed;
    }

    std::vector<Quendral::Kavo::tAudioID> reported()
    {
        std::lock_guard<std::mutex> guard(lock);
        return ids;
    }

    std::vector<std::thread::id> reportThreads()
    {
        std::lock_guard<std::mutex> guard(lock);
        return threads;
    }

private:
    std::mutex lock;
    std::vector<Quendral::Kavo::tAudioID> ids;
    std::vector<std::thread::id> threads;
};

#endif
