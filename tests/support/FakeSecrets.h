/*
 * Stands in for the credential backend in tests, answering every Read, Write and Remove by calling
 * done before returning. Entries live in a map the test owns, so a test can seed secrets
 * beforehand and inspect what was written afterwards. Built with present false, each call reports
 * NoStore and leaves the map untouched.
 */
#pragma once

#include "gui/settings/ProxyPassword.h"

#include <map>

namespace testsupport {

// A credential store that answers at once from a map, or that is not there at all.
class FakeSecrets : public gui::TSecretBackend {
  public:
    explicit FakeSecrets(std::map<QString, QString>& entries, bool present = true)
        : m_entries(entries), m_present(present)
    {
    }
    void Read(const QString& key, std::function<void(TResult, QString)> done) override
    {
        if (!m_present) return done(TResult::NoStore, {});
        const auto it = m_entries.find(key);
        it == m_entries.end() ? done(TResult::NotFound, {}) : done(TResult::Done, it->second);
    }
    void Write(const QString& key, const QString& secret, std::function<void(TResult)> done) override
    {
        if (!m_present) return done(TResult::NoStore);
        m_entries[key] = secret;
        done(TResult::Done);
    }
    void Remove(const QString& key, std::function<void(TResult)> done) override
    {
        if (!m_present) return done(TResult::NoStore);
        done(m_entries.erase(key) ? TResult::Done : TResult::NotFound);
    }

  private:
    // A reference, so the caller's map must outlive this object and sees every change made through
    // it.
    std::map<QString, QString>& m_entries;
    bool m_present;
};

} // namespace testsupport
