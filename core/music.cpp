/*
 * Caches songs by their exact name so each decodes once a run: loadSong decodes in place,
 * preloadSong decodes in the background into a cache entry, and decodeAhead decodes into held_,
 * apart from the cache, until a loadSong with the same flags moves it in. findSong waits for a
 * pending decode and moves its sound into the entry, while Entry only looks. playSong loads on a
 * miss and starts the sound through playMusic. TAudioStream passes pause, stop, resume and volume
 * to its song's channel.
 */
#include "core/music.h"

#include <algorithm>

#include "core/options.h"

// Made before main, as the effect lists are, so no caller ever finds it missing.
std::shared_ptr<TSongManager> songManager = std::make_shared<TSongManager>();

// Example: musicVol 0.5 and factor 0.8 start at 0.4, while factor 0 plays nothing but still stops
// the channel given.
plat::ChannelPtr playMusic(const plat::SoundPtr& sound, const plat::ChannelPtr& channel, float factor) {
    if (channel && plat::ChannelPlaying(channel)) plat::StopChannel(channel);
    const float v = MusicVolume() * factor;
    // Written as !(v > 0) so that a NaN volume also plays nothing.
    if (!sound || !(v > 0.0f)) return nullptr;
    // Cue paused, set the volume, then start: the mixer never plays a first
    // burst at full volume.
    plat::ChannelPtr c = plat::CueSound(sound, nullptr);
    plat::SetChannelVolume(c, v);
    plat::ResumeChannel(c);
    return c;
}

namespace {

// The cache entry of the name, as it stands (a decode ahead not waited for).
TMusicFilePtr Entry(const TSongManager& manager, const std::string& fileName) {
    for (const TMusicFilePtr& m : *manager.songs)
        if (m && m->fileName == fileName) return m;
    return nullptr;
}

}  // namespace

TMusicFilePtr TSongManager::findSong(const std::string& fileName) {
    TMusicFilePtr m = Entry(*this, fileName);
    // Only a preloadSong entry has ahead; clearing it after the wait makes every later lookup
    // return at once.
    if (m && m->ahead) {
        m->sound = plat::AwaitSound(m->ahead);
        m->ahead.reset();
    }
    return m;
}

TMusicFilePtr TSongManager::preloadSong(const std::string& fileName, int flags) {
    TMusicFilePtr m = Entry(*this, fileName);
    // preloadSong sets loaded too, so asking again returns the entry and leaves its decode
    // running.
    if (m && m->loaded != 0) return m;
    if (!m) {
        m = std::make_shared<TMusicFile>();
        m->fileName = fileName;
        songs->AddLast(m);
    }
    m->ahead = plat::LoadSoundAhead(fileName, flags);
    m->loaded = 1;
    return m;
}

void TSongManager::decodeAhead(const std::string& fileName, int flags, bool guess) {
    // Only other guesses are dropped; held songs that are no guess stay, and so does a guess of
    // the same name.
    if (guess)
        held_.erase(std::remove_if(held_.begin(), held_.end(),
                                   [&](const Held& h) { return h.guess && h.fileName != fileName; }),
                    held_.end());
    // A name already cached or held is not decoded again, even with other flags.
    if (Entry(*this, fileName)) return;
    for (const Held& h : held_)
        if (h.fileName == fileName) return;
    held_.push_back({fileName, flags, plat::LoadSoundAhead(fileName, flags), nullptr, guess});
}

void TSongManager::awaitDecodesAhead() {
    for (Held& h : held_) {
        if (!h.ahead) continue;
        h.sound = plat::AwaitSound(h.ahead);
        h.ahead.reset();
    }
}

void TSongManager::takeDecodesDone() {
    for (Held& h : held_) {
        // SoundReady is polled first, so AwaitSound here never blocks.
        if (!h.ahead || !plat::SoundReady(h.ahead)) continue;
        h.sound = plat::AwaitSound(h.ahead);
        h.ahead.reset();
    }
}

bool TSongManager::songReady(const std::string& fileName) const {
    // The cache entry wins over a held song of the same name.
    if (const TMusicFilePtr m = Entry(*this, fileName)) return !m->ahead;
    for (const Held& h : held_)
        if (h.fileName == fileName) return !h.ahead;
    return false;
}

TMusicFilePtr TSongManager::loadSong(const std::string& fileName, int flags) {
    TMusicFilePtr m = findSong(fileName);
    if (!m) {
        m = std::make_shared<TMusicFile>();
        // The flags must match too: a held song with other flags stays held, and the song is
        // decoded again below.
        const auto held = std::find_if(held_.begin(), held_.end(),
                                       [&](const Held& h) { return h.fileName == fileName && h.flags == flags; });
        if (held != held_.end()) {
            // A decode still running is waited for; one already taken gives its sound.
            m->sound = held->ahead ? plat::AwaitSound(held->ahead) : held->sound;
            held_.erase(held);
        } else {
            m->sound = plat::LoadSound(fileName, flags);
        }
        m->fileName = fileName;
        m->loaded = 1;
        songs->AddLast(m);
        return m;
    }
    // A load that failed also set loaded, so it is not tried again.
    if (m->loaded != 0) return m;
    m->sound = plat::LoadSound(fileName, flags);
    m->loaded = 1;
    return m;
}

TMusicFilePtr TSongManager::playSong(const std::string& fileName, int flags, float factor) {
    TMusicFilePtr m = findSong(fileName);
    if (!m || m->loaded == 0) m = loadSong(fileName, flags);
    m->channel = playMusic(m->sound, nullptr, factor);
    return m;
}

int TAudioStream::pause() {
    // The channel is the one set by the song's latest playSong, whoever started it.
    if (musicFile && musicFile->channel) plat::PauseChannel(musicFile->channel);
    return 0;
}

int TAudioStream::stop() {
    if (musicFile && musicFile->channel) plat::StopChannel(musicFile->channel);
    return 0;
}

int TAudioStream::play() {
    if (musicFile && musicFile->channel) plat::ResumeChannel(musicFile->channel);
    return 0;
}

int TAudioStream::setVolume(float volume) {
    if (musicFile && musicFile->channel) plat::SetChannelVolume(musicFile->channel, volume);
    return 0;
}

TAudioStreamPtr playMusicStream(const std::string& fileName, int flags, float factor) {
    auto s = std::make_shared<TAudioStream>();
    s->musicFile = songManager->playSong(fileName, flags, factor);
    return s;
}

int setStreamVolume(const TAudioStreamPtr& stream, float volume) {
    if (stream) stream->setVolume(volume);
    return 0;
}

int initStreams() { return 0; }
