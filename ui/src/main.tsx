import App from './app/App';
import { startPage } from './shell/startup';

// The stored remote profiles are not loaded yet: pass their start-up load as
// `loadRemoteProfiles` once the remote-profile store exists, and the first render waits for it.
void startPage(document.getElementById('root')!, App, {
  automation: navigator.webdriver === true,
});
