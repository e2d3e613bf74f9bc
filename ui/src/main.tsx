import App from './app/App';
import { askHistoryBanksAtStart, askSettingsAtStart } from './app/useChequeSettings';
import { askHistoryAtStart } from './app/useHistory';
import { loadRemoteProfiles } from './remote/profiles';
import { startPage } from './shell/startup';

// Read beside the remote profiles and the first render; the start-up load takes the answers.
askSettingsAtStart();
askHistoryAtStart();
void startPage(document.getElementById('root')!, App, {
  loadRemoteProfiles,
  automation: navigator.webdriver === true,
  beforeRender: askHistoryBanksAtStart,
});
