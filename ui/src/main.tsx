import App from './app/App';
import { loadRemoteProfiles } from './remote/profiles';
import { startPage } from './shell/startup';

void startPage(document.getElementById('root')!, App, {
  loadRemoteProfiles,
  automation: navigator.webdriver === true,
});
